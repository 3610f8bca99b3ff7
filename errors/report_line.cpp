/*
 * Prints an error as one line on standard output, either directly or through a sink that adds no
 * prefix.
 */
#include "errors/report_line.h"

#include <iostream>

namespace {
class jtqConsoleReports final : public jtqReportSink {
 public:
  void report(const jtqException& error) override { writeReportLine(error); }
};
}  // namespace

void writeReportLine(const jtqException& error, const char* prefix) {
  std::cout << prefix << error.message << " : " << error.code << std::endl;
}

jtqReportSink& consoleReports() {
  // Made on the first call; later calls return the same object.
  static jtqConsoleReports console;
  return console;
}
