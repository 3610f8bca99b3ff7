#ifndef JTQ_ERRORS_REPORT_LINE_H_
#define JTQ_ERRORS_REPORT_LINE_H_

#include <vector>

#include "errors/exception.h"

// Writes the report line of `error` on standard output: `prefix`, the
// message, " : ", the code in decimal, a line end, then flushes. Every
// handler in the program reports through this one function; the entry's
// fatal handler passes "FATAL " as the prefix.
void writeReportLine(const jtqException& error, const char* prefix = "");

// From now on every report line is noted in `log`, as a copy of its error,
// in place of being written, until logReportLines(nullptr) stops it. For a
// caller that must know which errors a load reported and decides itself
// what reaches standard output (the script check); a run keeps no log and
// writes every line. The caller keeps ownership of `log`.
void logReportLines(std::vector<jtqException>* log);

#endif  // JTQ_ERRORS_REPORT_LINE_H_
