/*
 * Words the closing line of a check from its tally of errors and warnings.
 */
#include "check/check_summary.h"

#include "check/finding_table.h"
#include "check/finding_words.h"

std::string checkSummaryLine(const jtqCheckTally& tally) {
  // One zero count alone still gets its part.
  if (tally.errors == 0 && tally.warnings == 0) return std::string();
  return findingText(jtqFindingId::NoteSummary,
                     {plural(tally.errors, "error", "errors"),
                      plural(tally.warnings, "warning", "warnings")}) +
         '\n';
}
