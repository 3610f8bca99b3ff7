#include "check/compact_texts.h"

#include "check/finding_words.h"
#include "playback/playback_clock.h"

namespace {

// An entry as a hidden entry's message names it: its time and its text,
// the words before `text` and at it, quoted as one.
std::string quotedEntry(const std::vector<std::string>& script, std::int32_t text) {
  const auto at = static_cast<std::size_t>(text);
  return quotedWord(script[at - 1] + " " + script[at]);
}

}  // namespace

bool isCompactKind(jtqFindingId id) { return id == jtqFindingId::HiddenEntry; }

bool makeCompactTexts(jtqFindingId id, const jtqFindingWords& words,
                      const std::vector<std::string>& script, std::string& message,
                      std::string& note) {
  switch (id) {
    case jtqFindingId::HiddenEntry:
      // `word` is the text of the entry never seen, `other` the text of the
      // entry shown after it in its minute.
      message = findingText(id, {quotedEntry(script, words.word),
                                 clockText(words.hour, words.minute),
                                 quotedEntry(script, words.other)});
      note = findingText(jtqFindingId::NoteShownAfter,
                         {quotedWord(script[static_cast<std::size_t>(words.other)])});
      return true;
    default:
      message = findingText(id, {});
      return false;
  }
}
