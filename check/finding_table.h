#ifndef JTQ_CHECK_FINDING_TABLE_H_
#define JTQ_CHECK_FINDING_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Every kind of line that the check writes, once: its stable code, its
// level and its text. A text holds $1 to $9 where the finding's own words
// go; a note has no code and is never counted or silenced on its own.
enum class jtqFindingLevel { Error, Warning, Note };

enum class jtqFindingId {
  // The file as a whole.
  NoSuchFile,
  UnreadableFile,
  DirectoryFile,
  NotAFile,
  ChangedScript,
  // The header and the mode.
  ShortHeader,
  MissingHeader,
  UnknownLink,
  NoModeSource,
  ModeSourceNotAFile,
  ChangedModeSource,
  UnknownMode,
  MissingModeName,
  BadKindWord,
  // The groupings, as the run notices them.
  MissingGrouping,
  ExpectedCategory,
  ExpectedAlignment,
  UnclosedCategory,
  UnclosedAlignment,
  EntriesPastEnd,
  CorruptKind,
  NoReport,
  // The groupings, where the mistake was made.
  MissingCend,
  MissingAend,
  GluedKeyword,
  KeywordCase,
  MisspelledKeyword,
  // What loads but plays otherwise than meant.
  NoTime,
  OddTime,
  EndlessClock,
  NoMinute,
  UnseenEntry,
  EmptyEntry,
  NoEntryText,
  NoOpeningText,
  MultiWordText,
  AendForCend,
  HiddenEntry,
  WideText,
  IgnoredWords,
  HeaderItems,
  HeaderItemCount,
  MultiWordOpeningText,
  NoHeaderCategory,
  NoSchedule,
  ByteOrderMark,
  LookalikeSpace,
  NoComments,
  OwnModeSource,
  // The mode source checked on its own.
  ModeDefinedTwice,
  EmptyMode,
  NotAKind,
  MisspelledKind,
  // Notes.
  NoteUncertain,
  NoteTooManyErrors,
  NoteShownAfter,
  NoteFirstDefinition,
  NoteTakenForAend,
  // The check's last line, when it wrote findings.
  NoteSummary,
};

struct jtqFindingRow {
  jtqFindingId id;
  const char* code;  // empty for a note
  jtqFindingLevel level;
  const char* text;
  // One line for the manual page, whose list of finding codes gives each
  // row of the table in its order, with this summary; empty for a note.
  const char* summary;
};

// The table, in the order of jtqFindingId.
extern const jtqFindingRow kFindingTable[];
extern const std::size_t kFindingTableSize;

const jtqFindingRow& findingRow(jtqFindingId id);

// The row whose code is `code`, or null when no finding has it.
const jtqFindingRow* findingRowOfCode(const std::string& code);

// The text of `id` with $1, $2, ... replaced by `words` in order; a $n
// beyond them stays empty.
std::string findingText(jtqFindingId id, std::initializer_list<std::string> words);

// The text of a row cut where its words go, once for each row: `runs[k]`
// is followed by the word of `words[k]` ($1 is 0), and the last run, one
// more than the words, by none. A "$" not followed by 1 to 9 is text.
struct jtqFindingTextParts {
  std::vector<std::string_view> runs;
  std::vector<std::size_t> words;
};
const jtqFindingTextParts& findingTextParts(jtqFindingId id);

// Appends the text of `id` to `out`, each $n as `word(n - 1, out)` appends
// it: a text made straight where it goes, without a piece of its own, and
// without looking for its "$"s again.
template <typename Word>
void appendFindingText(std::string& out, jtqFindingId id, Word&& word) {
  const jtqFindingTextParts& parts = findingTextParts(id);
  for (std::size_t k = 0; k < parts.words.size(); ++k) {
    out.append(parts.runs[k]);
    word(parts.words[k], out);
  }
  out.append(parts.runs.back());
}

// Some kinds of finding, such as those whose findings are not wanted: a
// bit for each row of the table, so that asking costs a test.
class jtqFindingSet {
 public:
  jtqFindingSet() = default;
  // The kinds of the codes `codes`; a code that no finding has adds none.
  explicit jtqFindingSet(const std::vector<std::string>& codes);

  void add(jtqFindingId id);
  bool has(jtqFindingId id) const;
  bool empty() const { return bits == 0; }

 private:
  std::uint64_t bits = 0;
};

#endif  // JTQ_CHECK_FINDING_TABLE_H_
