/*
 * Formats a handled error as one console line and sends it out; the sink's path adds no prefix.
 */
#include "errors/report_line.h"

#include <string>

#include "console/console.h"

namespace {
class jtqConsoleReports final : public jtqReportSink {
 public:
  void report(const jtqException& error) override { writeReportLine(error); }
};
}  // namespace

void writeReportLine(const jtqException& error, const char* prefix) {
  // With "FATAL " as prefix, a default-made error gives "FATAL unspecified error : 0".
  writeOutput(std::string(prefix) + error.message + " : " + std::to_string(error.code) + "\n");
  sendOutput();
}

jtqReportSink& consoleReports() {
  static jtqConsoleReports console;
  return console;
}
