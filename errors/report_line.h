#ifndef JTQ_ERRORS_REPORT_LINE_H_
#define JTQ_ERRORS_REPORT_LINE_H_

#include <vector>

#include "errors/exception.h"

// Writes the report line of `error` on standard output, through the
// console (console/console.h): `prefix`, the message, " : ", the code in
// decimal, a line end, then sends it out (sendOutput). The
// console's report sink writes through this, and the entry's fatal handler
// calls it with "FATAL " as the prefix.
void writeReportLine(const jtqException& error, const char* prefix = "");

// Where the handlers of the load and of playback send their report lines.
// Every object that reports holds the sink that it was given: a run gives
// the console, the check and the language server a list that they read.
class jtqReportSink {
 public:
  virtual ~jtqReportSink() = default;
  // One handled error: its report line.
  virtual void report(const jtqException& error) = 0;
};

// The run's sink: every line on standard output, as writeReportLine writes
// it. It holds nothing, so one serves every run.
jtqReportSink& consoleReports();

// Keeps each report line as a copy of its error, in order, and writes
// nothing: for a caller that must know which errors a load reported and
// decides itself what reaches standard output.
class jtqReportList final : public jtqReportSink {
 public:
  void report(const jtqException& error) override { lines.push_back(error); }
  std::vector<jtqException> lines;
};

#endif  // JTQ_ERRORS_REPORT_LINE_H_
