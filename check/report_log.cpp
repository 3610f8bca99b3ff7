/*
 * Hands over the address of `lines` on construction and null on destruction, before the list
 * itself is destroyed.
 */
#include "check/report_log.h"

#include "errors/report_line.h"

jtqReportLog::jtqReportLog() { logReportLines(&lines); }

jtqReportLog::~jtqReportLog() { logReportLines(nullptr); }
