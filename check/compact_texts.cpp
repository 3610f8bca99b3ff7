#include "check/compact_texts.h"

#include "check/finding_words.h"
#include "errors/error_table.h"
#include "playback/playback_clock.h"

namespace {

// An entry as a hidden entry's message names it, appended to `out`: its
// time and its text, the words before `text` and at it, quoted as one.
void appendQuotedEntry(std::string& out, const std::vector<std::string>& script,
                       std::int32_t text) {
  const auto at = static_cast<std::size_t>(text);
  appendQuotedWords(out, script[at - 1], script[at]);
}

}  // namespace

bool compactKindHasNote(jtqFindingId id) { return id == jtqFindingId::HiddenEntry; }

void appendCompactMessage(jtqFindingId id, const jtqFindingWords& words,
                          const std::vector<std::string>& script, std::string& out) {
  const auto word = [&](std::int32_t index) -> const std::string& {
    return script[static_cast<std::size_t>(index)];
  };
  switch (id) {
    case jtqFindingId::HiddenEntry:
      // `word` is the text of the entry never seen, `other` the text of the
      // entry shown after it in its minute.
      appendFindingText(out, id, [&](std::size_t n, std::string& to) {
        if (n == 0) appendQuotedEntry(to, script, words.word);
        if (n == 1) appendClockText(to, words.hour, words.minute);
        if (n == 2) appendQuotedEntry(to, script, words.other);
      });
      return;
    case jtqFindingId::OddTime:
      appendFindingText(out, id, [&](std::size_t n, std::string& to) {
        if (n == 0) to += "the entry's time";
        if (n == 1) appendQuotedWord(to, word(words.other));
        if (n == 2) {
          to += "so the entry is shown at ";
          appendClockText(to, words.hour, words.minute);
        }
      });
      return;
    case jtqFindingId::EmptyEntry:
      appendFindingText(out, id, [&](std::size_t n, std::string& to) {
        if (n == 0) appendQuotedWord(to, word(words.other));
        if (n == 1) to += reportOf(errQueriedIndexTooHigh);
      });
      return;
    case jtqFindingId::NoEntryText:
      // The time as it stands, and the "#cend" shown for the text.
      appendFindingText(out, id, [&](std::size_t n, std::string& to) {
        if (n == 0) to += word(words.other);
        if (n == 1) appendQuotedWord(to, word(words.other + 1));
      });
      return;
    default:
      appendFindingText(out, id, [](std::size_t, std::string&) {});
      return;
  }
}

void appendCompactNote(jtqFindingId id, const jtqFindingWords& words,
                       const std::vector<std::string>& script, std::string& out) {
  if (!compactKindHasNote(id)) return;
  appendFindingText(out, jtqFindingId::NoteShownAfter, [&](std::size_t, std::string& to) {
    appendQuotedWord(to, script[static_cast<std::size_t>(words.other)]);
  });
}

bool makeCompactTexts(jtqFindingId id, const jtqFindingWords& words,
                      const std::vector<std::string>& script, std::string& message,
                      std::string& note) {
  message.clear();
  appendCompactMessage(id, words, script, message);
  if (!compactKindHasNote(id)) return false;
  note.clear();
  appendCompactNote(id, words, script, note);
  return true;
}
