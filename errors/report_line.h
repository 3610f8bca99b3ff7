#ifndef JTQ_ERRORS_REPORT_LINE_H_
#define JTQ_ERRORS_REPORT_LINE_H_

#include "errors/exception.h"

// Writes the report line of `error` on standard output: `prefix`, the
// message, " : ", the code in decimal, a line end, then flushes. Every
// handler in the program reports through this one function; the entry's
// fatal handler passes "FATAL " as the prefix.
void writeReportLine(const jtqException& error, const char* prefix = "");

#endif  // JTQ_ERRORS_REPORT_LINE_H_
