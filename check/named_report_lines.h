#ifndef JTQ_CHECK_NAMED_REPORT_LINES_H_
#define JTQ_CHECK_NAMED_REPORT_LINES_H_

#include <string>

// The run's report lines `lines` (each with its line end), each after
// "FILE: ", so that a check of several FILEs says whose they are. Control
// bytes in the name are escaped as \xNN, as in the findings' places.
std::string namedReportLines(const std::string& lines, const std::string& file);

#endif  // JTQ_CHECK_NAMED_REPORT_LINES_H_
