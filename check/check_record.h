#ifndef JTQ_CHECK_CHECK_RECORD_H_
#define JTQ_CHECK_CHECK_RECORD_H_

#include <cstdint>
#include <string>
#include <vector>

#include "check/check_findings.h"
#include "check/finding_table.h"
#include "text/text_source.h"

// A finding while the check is still at work: its places are words of a
// file, counted as the word passes count them, and become lines and
// columns only at the end, in one pass over each file.

// At most this many errors are reported for a script unless asked
// otherwise, the run's first and those that repairs lead to, so that any
// script ends its check after as many loads.
constexpr int kMaxCheckErrors = 50;

// A word of the script or of the mode source, or a part of one, or the
// point just after it.
struct jtqWordRef {
  bool inModeSource = false;
  std::int64_t word = -1;  // -1: the file as a whole
  std::int64_t offset = 0;   // bytes into the word where the part begins
  std::int64_t length = -1;  // bytes of the part; -1: up to the word's end
  bool atEnd = false;        // the point just after the part
};

struct jtqPendingNote {
  jtqWordRef at;
  std::string text;
};

struct jtqPendingFinding {
  jtqFindingId id;
  jtqWordRef at;
  std::string message;
  std::vector<jtqPendingNote> notes;
  std::vector<jtqPendingNote> fix;  // edits: replace the part at `at` by `text`
};

// A word of the script, as the findings point at it.
jtqWordRef scriptWord(std::int64_t word);

// The script as a whole, at line 1, column 1.
const jtqWordRef kWholeFile{};

// A finding of `id` at `at`, without notes or repair.
jtqPendingFinding finding(jtqFindingId id, jtqWordRef at, std::string message);

// The findings with places: one pass over `script` and one over
// `modeSource` (each only when a finding lies there), in file order, the
// script's first, named `scriptName` and `modeSourceName`. A word that a
// text no longer holds, and the file as a whole, are placed at line 1,
// column 1.
std::vector<jtqCheckFinding> placeFindings(std::vector<jtqPendingFinding> pending,
                                           const jtqTextSource& script,
                                           const std::string& scriptName,
                                           const jtqTextSource& modeSource,
                                           const std::string& modeSourceName);

#endif  // JTQ_CHECK_CHECK_RECORD_H_
