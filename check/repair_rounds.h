#ifndef JTQ_CHECK_REPAIR_ROUNDS_H_
#define JTQ_CHECK_REPAIR_ROUNDS_H_

#include <vector>

#include "check/check_record.h"

// Whether `error`, the error of a round, repeats the last of the errors
// already `found`: the same finding at the same place of the file's words
// (both mapped back to them) with the same text. A repair that led back to
// its own error made no progress, and the rounds end there rather than say
// it again.
//
// No repair known today leads back so: each changes the text of the word
// it names, or closes the grouping that ran on, and the error texts name
// the words they meet. The rule keeps a future repair that does from
// filling the report with one error, up to the most errors asked.
bool repeatsLastError(const std::vector<jtqPendingFinding>& found, const jtqPendingFinding& error);

#endif  // JTQ_CHECK_REPAIR_ROUNDS_H_
