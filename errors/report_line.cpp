#include "errors/report_line.h"

#include <iostream>

void writeReportLine(const jtqException& error, const char* prefix) {
  std::cout << prefix << error.message << " : " << error.code << std::endl;
}
