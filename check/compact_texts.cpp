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
  std::string entry;
  entry.reserve(script[at - 1].size() + 1 + script[at].size());
  entry += script[at - 1];
  entry += ' ';
  entry += script[at];
  appendQuotedWord(out, entry);
}

}  // namespace

bool compactKindHasNote(jtqFindingId id) { return id == jtqFindingId::HiddenEntry; }

bool makeCompactTexts(jtqFindingId id, const jtqFindingWords& words,
                      const std::vector<std::string>& script, std::string& message,
                      std::string& note) {
  message.clear();
  const auto word = [&](std::int32_t index) -> const std::string& {
    return script[static_cast<std::size_t>(index)];
  };
  switch (id) {
    case jtqFindingId::HiddenEntry:
      // `word` is the text of the entry never seen, `other` the text of the
      // entry shown after it in its minute.
      appendFindingText(message, id, [&](std::size_t n, std::string& out) {
        if (n == 0) appendQuotedEntry(out, script, words.word);
        if (n == 1) out += clockText(words.hour, words.minute);
        if (n == 2) appendQuotedEntry(out, script, words.other);
      });
      note.clear();
      appendFindingText(note, jtqFindingId::NoteShownAfter, [&](std::size_t, std::string& out) {
        appendQuotedWord(out, script[static_cast<std::size_t>(words.other)]);
      });
      return true;
    case jtqFindingId::OddTime:
      appendFindingText(message, id, [&](std::size_t n, std::string& out) {
        if (n == 0) out += "the entry's time";
        if (n == 1) appendQuotedWord(out, word(words.other));
        if (n == 2) out += "so the entry is shown at " + clockText(words.hour, words.minute);
      });
      return false;
    case jtqFindingId::EmptyEntry:
      appendFindingText(message, id, [&](std::size_t n, std::string& out) {
        if (n == 0) appendQuotedWord(out, word(words.other));
        if (n == 1) out += reportOf(errQueriedIndexTooHigh);
      });
      return false;
    case jtqFindingId::NoEntryText:
      // The time as it stands, and the "#cend" shown for the text.
      appendFindingText(message, id, [&](std::size_t n, std::string& out) {
        if (n == 0) out += word(words.other);
        if (n == 1) appendQuotedWord(out, word(words.other + 1));
      });
      return false;
    default:
      appendFindingText(message, id, [](std::size_t, std::string&) {});
      return false;
  }
}
