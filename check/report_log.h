#ifndef JTQ_CHECK_REPORT_LOG_H_
#define JTQ_CHECK_REPORT_LOG_H_

#include <vector>

#include "errors/exception.h"

// Logs the report lines of a load, in place of writing them, while it
// lives: the check keeps them to read where a load stopped and to give
// them in its report.
class jtqReportLog {
 public:
  jtqReportLog();
  ~jtqReportLog();
  jtqReportLog(const jtqReportLog&) = delete;
  jtqReportLog& operator=(const jtqReportLog&) = delete;

  std::vector<jtqException> lines;
};

#endif  // JTQ_CHECK_REPORT_LOG_H_
