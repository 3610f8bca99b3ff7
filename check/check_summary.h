#ifndef JTQ_CHECK_CHECK_SUMMARY_H_
#define JTQ_CHECK_CHECK_SUMMARY_H_

#include <string>

#include "check/check_output.h"

// The line that ends a check which wrote findings: "2 errors, 1 warning",
// with its line end, counting what was written of every FILE; empty when
// nothing was, so that a clean check stays silent. It has no
// "FILE:LINE:COLUMN:" and no "error:", so that editors' readers of the
// findings (vim's quickfix, Emacs's compilation mode) pass over it.
std::string checkSummaryLine(const jtqCheckTally& tally);

#endif  // JTQ_CHECK_CHECK_SUMMARY_H_
