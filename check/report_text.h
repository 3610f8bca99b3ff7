#ifndef JTQ_CHECK_REPORT_TEXT_H_
#define JTQ_CHECK_REPORT_TEXT_H_

#include <string>

#include "errors/exception.h"

// The report line of `error` as the run writes it, without its line end:
// "message : code".
std::string reportLineText(const jtqException& error);

#endif  // JTQ_CHECK_REPORT_TEXT_H_
