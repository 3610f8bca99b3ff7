/*
 * Repairs a text in rounds, each applying the last report's fixes and checking the result anew.
 */
#include "check/fix_rounds.h"

#include "check/fix_apply.h"

jtqFixRounds fixRounds(const std::string& text, const std::string& file,
                       const jtqCheckReport& first, const jtqCheckAgain& checkAgain) {
  jtqFixRounds rounds;
  rounds.text = text;
  rounds.report = first;
  for (int round = 0; round < kMaxFixRounds; ++round) {
    const jtqAppliedFixes repair = applyFixes(rounds.text, rounds.report.findings, file);
    // Fixes that leave the text unchanged settle it too, since another round could only repeat
    // them.
    if (repair.applied.empty() || repair.text == rounds.text) {
      rounds.settled = true;
      break;
    }
    // Recorded before the new check replaces the report that these indexes point into.
    for (const std::size_t f : repair.applied) {
      const jtqCheckFinding& finding = rounds.report.findings[f];
      rounds.made.push_back({finding.place, finding.message, finding.code});
    }
    rounds.text = repair.text;
    rounds.report = checkAgain(rounds.text);
  }
  return rounds;
}
