#include "errors/report_line.h"

#include <iostream>

namespace {
std::vector<jtqException>* reportLog = nullptr;
}  // namespace

void writeReportLine(const jtqException& error, const char* prefix) {
  if (reportLog != nullptr) {
    reportLog->push_back(error);
    return;
  }
  std::cout << prefix << error.message << " : " << error.code << std::endl;
}

void logReportLines(std::vector<jtqException>* log) { reportLog = log; }
