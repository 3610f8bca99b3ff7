/*
 * Joins message and decimal code into one string, to which reportLinesOf adds the line end.
 */
#include "check/report_text.h"

std::string reportLineText(const jtqException& error) {
  return std::string(error.message) + " : " + std::to_string(error.code);
}
