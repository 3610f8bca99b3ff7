#ifndef JTQ_CHECK_CHECK_LOAD_VIEW_H_
#define JTQ_CHECK_CHECK_LOAD_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check/check_record.h"
#include "check/finding_table.h"
#include "errors/exception.h"
#include "mode/mode.h"
#include "playback/playback_clock.h"
#include "playback/schedule_items.h"
#include "script/script.h"

// What one load of the check left behind, as the refusals and the warnings
// read it, and the words that their texts share.

// The names of the header category's items (playback/schedule_items.h), by
// item.
extern const char* const kHeaderItemNames[];

// The report line of `error` as the run writes it, without its line end:
// "message : code".
std::string reportLineText(const jtqException& error);

// How the run reports `error`: "message : code", quoted.
std::string reportOf(const jtqException& error);

// "1 word", "2 words".
std::string plural(std::int64_t n, const char* one, const char* many);

// A word of the script, as the findings point at it.
jtqWordRef scriptWord(std::int64_t word);

// The script as a whole, at line 1, column 1.
const jtqWordRef kWholeFile{};

jtqPendingFinding finding(jtqFindingId id, jtqWordRef at, std::string message);

// The message of a keyword written amiss, `word` for `keyword`: glued to
// another word at its byte `offset` (GluedKeyword), in another letter case
// (KeywordCase) or misspelled (MisspelledKeyword).
std::string keywordMistakeText(jtqFindingId id, const std::string& word,
                               const std::string& keyword, std::size_t offset);

// A load's script and mode, read-only.
struct jtqLoadView {
  const jtqScript& script;
  const jtqMode& mode;

  std::int32_t tokenCount() const { return script.tokenCount; }
  const std::string& word(std::int64_t index) const {
    return script.tokens[static_cast<std::size_t>(index)];
  }
  // The last word of the script, or -1 when it has none: the place of a
  // script that ends too early.
  std::int64_t lastWord() const { return static_cast<std::int64_t>(script.tokens.size()) - 1; }

  // "grouping N of mode "NAME"", for the grouping at `modeIndex`.
  std::string grouping(std::int32_t modeIndex) const;
  // The opening word at `first` and the name word after it, quoted.
  std::string opening(std::int64_t first) const;
};

#endif  // JTQ_CHECK_CHECK_LOAD_VIEW_H_
