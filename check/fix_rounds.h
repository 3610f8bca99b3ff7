#ifndef JTQ_CHECK_FIX_ROUNDS_H_
#define JTQ_CHECK_FIX_ROUNDS_H_

#include <functional>
#include <string>
#include <vector>

#include "check/check_findings.h"

// The certain repairs of a text made again and again, each round on the
// check of the last round's text, until none is left: what `jtq --fix`
// writes back and what an editor's "fix all" puts in its place.

// Rounds of repair before a text that never settles is given up.
constexpr int kMaxFixRounds = 200;

// One repair made: the finding it answered, placed in the text as it stood
// at its round.
struct jtqFixMade {
  jtqSourcePlace place;
  std::string message;
  std::string code;
};

struct jtqFixRounds {
  std::string text;              // the text with every repair made
  jtqCheckReport report;         // the check of `text`
  std::vector<jtqFixMade> made;  // in the order they were made
  bool settled = false;          // no repair was left within kMaxFixRounds

  // Whether the repairs may stand in the file's place: they settled and
  // what is left loads. A text that keeps an error without a certain
  // repair is left as it was, whole.
  bool usable() const { return settled && !report.refused; }
};

// Checks a text, named as the first check named it, and gives its report.
using jtqCheckAgain = std::function<jtqCheckReport(const std::string& text)>;

// Makes in `text`, the file named `file` in the places of `first` (its
// check), the repairs of applyFixes, then those of `checkAgain` of the
// repaired text, and so on until a round makes no change, at most
// kMaxFixRounds rounds.
jtqFixRounds fixRounds(const std::string& text, const std::string& file,
                       const jtqCheckReport& first, const jtqCheckAgain& checkAgain);

#endif  // JTQ_CHECK_FIX_ROUNDS_H_
