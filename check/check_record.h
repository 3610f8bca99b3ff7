#ifndef JTQ_CHECK_CHECK_RECORD_H_
#define JTQ_CHECK_CHECK_RECORD_H_

#include <cstdint>
#include <functional>
#include <memory>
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

// A finding of a compact kind (check/compact_texts.h) while the check is
// still at work: at the word `words.word` of the script, its note at
// `words.other`, both words of the load whose words its texts are made
// from. `after`: how many of the check's other findings (jtqPendingFinding)
// were made before it, so that it keeps its place among them.
struct jtqPendingCompact {
  jtqFindingId id;
  jtqFindingWords words;
  std::uint32_t after = 0;
};

// The findings of a check at work, whole and compact.
struct jtqPendingFindings {
  std::vector<jtqPendingFinding> whole;
  std::vector<jtqPendingCompact> compact;
};

// Where the words of the load that the compact findings name stand in the
// file, when repairs changed the words (`place` null: each is the same
// word of the file). `place` places a word of the load; `runFrom` says how
// many words from it on, it included, are the file's whole words one
// after the other from that place on, so that a reader of words in order
// asks once a run.
struct jtqWordMapping {
  std::function<jtqWordRef(const jtqWordRef&)> place;
  std::function<std::int64_t(std::int64_t)> runFrom;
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
jtqFindingList placeFindings(std::vector<jtqPendingFinding> pending, const jtqTextSource& script,
                             const std::string& scriptName, const jtqTextSource& modeSource,
                             const std::string& modeSourceName);

// The same with the compact findings `compact` among them, kept compact:
// `words` are the words of the load they name, which the list keeps, and
// `toFile` says where each of those words stands in the file (null: the
// same word).
jtqFindingList placeFindings(std::vector<jtqPendingFinding> pending,
                             std::vector<jtqPendingCompact> compact,
                             std::shared_ptr<const std::vector<std::string>> words,
                             const jtqWordMapping& toFile, const jtqTextSource& script,
                             const std::string& scriptName, const jtqTextSource& modeSource,
                             const std::string& modeSourceName);

#endif  // JTQ_CHECK_CHECK_RECORD_H_
