/*
 * Keeps the code, level and texts of every finding kind in one table, looks rows up in it, and
 * fills the numbered places of its texts. The value of a jtqFindingId is the index of its row, so
 * the rows must stand in the order of the enum's values; the lookups, the split texts and the bits
 * of a finding set all rest on that. A text's places, $1 to $9, are filled from the caller's
 * words, either by findingText() or by a caller that walks the parts findingTextParts() has split
 * once for the whole table. Codes given as strings go through findingRowOfCode(), which also turns
 * a list of codes into a jtqFindingSet.
 */
#include "check/finding_table.h"

namespace {
// Short names for the levels, so that a row's first line stays readable. The level is more than a
// label: a row marked as a note cannot be found by its code.
constexpr jtqFindingLevel E = jtqFindingLevel::Error;
constexpr jtqFindingLevel W = jtqFindingLevel::Warning;
constexpr jtqFindingLevel N = jtqFindingLevel::Note;
}  // namespace

// clang-format off
const jtqFindingRow kFindingTable[] = {
  {jtqFindingId::NoSuchFile, "no-such-file", E,
   "there is no such file",
   "the FILE named does not exist"},
  {jtqFindingId::UnreadableFile, "unreadable-file", E,
   "$1 cannot be read",
   "the FILE exists but cannot be opened or read"},
  {jtqFindingId::DirectoryFile, "directory", E,
   "this is a directory, not a file",
   "the FILE named is a directory"},
  {jtqFindingId::NotAFile, "not-a-file", E,
   "this is $1, not a regular file; only regular files are read",
   "the FILE named is a named pipe, a device, a socket or a loop of symbolic links"},
  {jtqFindingId::ChangedScript, "changed-script", E,
   "the script could not be read again for its second pass (it changed or went away after its "
   "words were counted)",
   "the script changed or went away between the two passes over its words"},
  {jtqFindingId::ShortHeader, "short-header", E,
   "the script ends after $1, before its header \"#mode standard NAME\" is complete",
   "the script holds fewer than the three words of its header"},
  {jtqFindingId::MissingHeader, "missing-header", E,
   "the script must begin with its header \"#mode standard NAME\"; its first word is $1",
   "the script does not begin with its header, so its words are taken for one"},
  {jtqFindingId::UnknownLink, "unknown-link", E,
   "the mode-source link $1 is unknown; the only one is \"standard\"$2",
   "the header's second word is not \"standard\""},
  {jtqFindingId::NoModeSource, "no-mode-source", E,
   "the mode source $1 cannot be opened or read in the working directory",
   "standard.jtq is missing or unreadable"},
  {jtqFindingId::ModeSourceNotAFile, "mode-source-not-a-file", E,
   "the mode source $1 is $2, not a regular file; only regular files are read",
   "standard.jtq is a directory, a named pipe, a device, a socket or a loop of symbolic links"},
  {jtqFindingId::ChangedModeSource, "changed-mode-source", E,
   "the mode source $1 could not be read again for its second pass (it changed or went away "
   "after its kinds were counted)",
   "standard.jtq changed or went away between its two passes"},
  {jtqFindingId::UnknownMode, "unknown-mode", E,
   "the mode $1 has no definition with kind words in $2$3",
   "the mode that the header names is not defined in standard.jtq"},
  {jtqFindingId::MissingModeName, "missing-mode-name", E,
   "the header names no mode: after \"#mode standard\" comes $1, a keyword, where the name of "
   "a mode of $2 goes$3",
   "the header's mode name is missing, so the next keyword is taken for it"},
  {jtqFindingId::BadKindWord, "bad-kind-word", E,
   "this word of the mode $1 (named by $2) is no grouping kind; the kinds are \"cat\" and "
   "\"align\"$3",
   "the mode's definition in standard.jtq holds a word other than cat or align"},
  {jtqFindingId::MissingGrouping, "missing-grouping", E,
   "the script ends before $1, $2",
   "the script ends before a grouping that its mode lists"},
  {jtqFindingId::ExpectedCategory, "expected-cat", E,
   "\"#cat\" expected here, where $1 begins; found $2",
   "a category or an entry does not begin with #cat"},
  {jtqFindingId::ExpectedAlignment, "expected-align", E,
   "\"#align\" expected here, where $1 begins; found $2",
   "an alignment does not begin with #align"},
  {jtqFindingId::UnclosedCategory, "unclosed-category", E,
   "the category opened here ($1) has no \"#cend\" before $2",
   "a category has no #cend, and no place for it is certain"},
  {jtqFindingId::UnclosedAlignment, "unclosed-alignment", E,
   "the alignment opened here ($1) has no \"#aend\" before the end of the script",
   "an alignment has no #aend, and no place for it is certain"},
  {jtqFindingId::EntriesPastEnd, "entries-past-end", E,
   "the alignment opened here ($1) counts $2 up to its \"#aend\", but the script ends before $3",
   "an alignment counts more #cat words than the script holds categories"},
  {jtqFindingId::CorruptKind, "corrupt-kind", E,
   "the mode $1 lists a grouping kind that is neither \"cat\" nor \"align\"",
   "the mode's kinds hold a value of neither kind"},
  {jtqFindingId::NoReport, "no-report", E,
   "the load stopped without a report",
   "the load stopped without writing why"},
  {jtqFindingId::MissingCend, "missing-cend", E,
   "\"#cend\" is missing here: the category $1 runs on to $2",
   "a category's #cend is missing where the category ran into the next keyword"},
  {jtqFindingId::MissingAend, "missing-aend", E,
   "\"#aend\" is missing here: the alignment $1 runs on to the end of the script",
   "the last alignment's #aend is missing at the end of the script"},
  {jtqFindingId::GluedKeyword, "glued-keyword", E,
   "$1 is $2 glued to $3; a blank between them was surely meant",
   "a keyword is written together with the word before it"},
  {jtqFindingId::KeywordCase, "keyword-case", E,
   "$1 is no keyword, since keywords are matched case included; $2 was surely meant",
   "a keyword is written in the wrong letter case"},
  {jtqFindingId::MisspelledKeyword, "misspelled-keyword", E,
   "$1 is no keyword; $2 was surely meant",
   "a word one edit away from a keyword stands where the keyword is needed"},
  {jtqFindingId::NoTime, "no-time", W,
   "the $1 $2 holds no time (hh:mm): playback draws no clock",
   "a start or end time shorter than hh:mm: no clock is drawn"},
  {jtqFindingId::OddTime, "odd-time", W,
   "$1 $2 is not hh:mm in digits: playback reads each character as its code minus 48, $3",
   "a time whose hours or minutes are not digits, and how playback reads it"},
  {jtqFindingId::EndlessClock, "endless-clock", W,
   "the clock, starting at $1, never reaches the end time $2: the run never ends",
   "an end time that the clock never reaches"},
  {jtqFindingId::NoMinute, "no-minute", W,
   "the end time equals the start time: no clock runs, and the schedule's $1 never shown",
   "the end time equals the start time, with entries"},
  {jtqFindingId::UnseenEntry, "unseen-entry", W,
   "the entry's time $1 $2: the entry is never shown",
   "an entry whose time the clock never shows"},
  {jtqFindingId::EmptyEntry, "empty-entry", W,
   "the entry has no time and no text: when the clock shows $1, playback reports $2",
   "an entry with neither time nor text"},
  {jtqFindingId::NoEntryText, "no-entry-text", W,
   "the entry has no text: at $1 playback shows $2",
   "an entry without text: playback shows #cend"},
  {jtqFindingId::NoOpeningText, "no-opening-text", W,
   "the header category has no opening text: playback shows $1 in its place",
   "a header without opening text: playback shows #cend"},
  {jtqFindingId::MultiWordText, "multi-word-text", W,
   "the entry's text has $1 words, but playback shows only the first, $2",
   "an entry text of several words: only the first is shown"},
  {jtqFindingId::AendForCend, "aend-for-cend", W,
   "this \"#aend\" stands for the entry's \"#cend\": the entry $1 after it becomes words of "
   "the entry $2 and is never shown",
   "#aend written for #cend: the entries after it are never shown"},
  {jtqFindingId::HiddenEntry, "hidden-entry", W,
   "the entry $1 is never seen: at $2, the entry $3 is shown after it in the same minute",
   "an entry overwritten in its minute by a later entry of the same time"},
  {jtqFindingId::WideText, "wide-text", W,
   "the text $1 is $2 characters wide, more than the 38 blanks that playback writes before "
   "each entry: its tail stays on the screen behind the shorter text $3 that follows it",
   "a text wider than 38 characters leaves its tail behind the next, shorter text"},
  {jtqFindingId::IgnoredWords, "ignored-words", W,
   "the load reads nothing from here on: $1 after the last grouping of mode $2 $3 ignored",
   "words after the last grouping, which the load ignores"},
  {jtqFindingId::HeaderItems, "header-items", W,
   "the header category has no $1: playback reports $2 for each$3",
   "a header category without some of its five items"},
  {jtqFindingId::HeaderItemCount, "header-item-count", W,
   "the header category has $1 items where 5 are expected (title, subtitle, start time, end "
   "time, opening text), each one word: playback takes $2 for the start time, $3 for the end "
   "time and $4 for the opening text",
   "a header category of more than five items, whose times are then read from other items"},
  {jtqFindingId::MultiWordOpeningText, "multi-word-opening-text", W,
   "the header's opening text has $1 words, but playback shows only the first, $2",
   "an opening text of several words: only the first is shown"},
  {jtqFindingId::NoHeaderCategory, "no-header-category", W,
   "the first grouping is not the header category (title, subtitle, start time, end time, "
   "opening text): playback reports $1 for each of its five items and runs no clock",
   "the first grouping is not a category"},
  {jtqFindingId::NoSchedule, "no-schedule", W,
   "the second grouping of mode $1 is not the alignment of entries: every minute, playback "
   "reports $2 for each of the $3 of the first alignment",
   "the second grouping is not an alignment"},
  {jtqFindingId::ByteOrderMark, "byte-order-mark", W,
   "the file begins with a byte-order mark (U+FEFF): a run skips it, but other tools may take it "
   "for part of the first word",
   "a UTF-8 byte-order mark at the start of the file"},
  {jtqFindingId::LookalikeSpace, "look-alike-space", W,
   "$1 holds U+$2 $3, which is drawn as a blank but separates no words: the load takes $1 for "
   "one word$4",
   "a space other than the ASCII space inside a word: drawn as a blank, but no separator"},
  {jtqFindingId::NoComments, "no-comments", W,
   "this line begins with $1, as a comment would, but the format has no comments: its words are "
   "read as all others are",
   "a line that begins with // or ;, which the format does not take for a comment"},
  {jtqFindingId::OwnModeSource, "own-mode-source", W,
   "the script's folder holds a standard.jtq of its own, $1, but a run started here, as this "
   "check, reads the mode from the standard.jtq of the working directory",
   "a script whose folder has its own standard.jtq, which a run from elsewhere does not read"},
  {jtqFindingId::ModeDefinedTwice, "mode-defined-twice", W,
   "the mode $1 is defined again here: a run counts the kind words of the last definition that "
   "it examines and reads that many from each one$2",
   "in standard.jtq, a mode defined a second time"},
  {jtqFindingId::EmptyMode, "empty-mode", W,
   "the mode $1 has no kind words: a script that names it is refused",
   "in standard.jtq, a definition without kind words"},
  {jtqFindingId::NotAKind, "not-a-kind", W,
   "this word of the mode $1 is no grouping kind; the kinds are \"cat\" and \"align\": a script "
   "that names the mode is refused",
   "in standard.jtq, a word of a definition that is neither cat nor align"},
  {jtqFindingId::MisspelledKind, "misspelled-kind", W,
   "$1 is no grouping kind of the mode $2$3; $4 was surely meant: a script that names the mode is "
   "refused",
   "in standard.jtq, a word of a definition in another case or one edit away from cat or align"},
  {jtqFindingId::NoteUncertain, "", N,
   "no repair of this is certain: the check stops here", ""},
  {jtqFindingId::NoteTooManyErrors, "", N,
   "too many errors: the check stops here", ""},
  {jtqFindingId::NoteShownAfter, "", N,
   "the entry $1 shown after it", ""},
  {jtqFindingId::NoteFirstDefinition, "", N,
   "the first definition of $1", ""},
  {jtqFindingId::NoteTakenForAend, "", N,
   "the load takes $1, the word after the last category of the alignment $2, for its "
   "\"#aend\"", ""},
  {jtqFindingId::NoteSummary, "", N,
   "$1, $2", ""},
};
// clang-format on

const std::size_t kFindingTableSize = sizeof kFindingTable / sizeof kFindingTable[0];

// Goes straight to the row by the id's value, without a search or a range test, so `id` must be
// one that has a row. A kind added to the enum needs its row at the same position, or every kind
// after it would get its neighbour's texts. The reference is to the table itself and stays valid
// for the whole run.
const jtqFindingRow& findingRow(jtqFindingId id) {
  return kFindingTable[static_cast<std::size_t>(id)];
}

// Walks the table from the front and gives the first row with this code, compared byte by byte and
// so case included, or null when there is none. The caller doesn't own the row: it is the table's.
// The cost grows with the table, which suits codes named by a user better than a lookup for each
// finding.
const jtqFindingRow* findingRowOfCode(const std::string& code) {
  for (std::size_t i = 0; i < kFindingTableSize; ++i) {
    // Rows of notes are passed over whatever `code` is, so a note can't be chosen, or put in a
    // set, by a code.
    if (kFindingTable[i].level != jtqFindingLevel::Note && code == kFindingTable[i].code) {
      return &kFindingTable[i];
    }
  }
  return nullptr;
}

// Makes the text of `id` with the first word in the place of $1, the second in that of $2 and so
// on. For MissingCend, the words "Walk" and "#cat", given with their quotes, make: "#cend" is
// missing here: the category "Walk" runs on to "#cat". A text that names a place twice, as
// LookalikeSpace does with $1, gets the same word in both.
std::string findingText(jtqFindingId id, std::initializer_list<std::string> words) {
  std::string out;
  appendFindingText(out, id, [&](std::size_t n, std::string& to) {
    // `n` counts from 0, so 0 is the word for $1. A place beyond the words given adds nothing,
    // which leaves a gap in the text rather than reading past the list; words beyond the places
    // are not used.
    if (n < words.size()) to += *(words.begin() + n);
  });
  return out;
}

namespace {

// Splits a text into the runs of plain text and the numbers of the words that go between them, so
// that runs is always one longer than words: run 0, word, run 1, word, and the last run. The text
// "$1, $2" gives the runs "", ", " and "" with the words 0 and 1. The runs are cut as views of
// `text`, not as copies, so `text` must outlive the parts; the table's texts are literals and do.
jtqFindingTextParts partsOf(const char* text) {
  jtqFindingTextParts parts;
  const std::string_view whole(text);
  std::size_t from = 0;
  for (std::size_t at = whole.find('$'); at != std::string_view::npos;
       at = whole.find('$', at + 1)) {
    // A "$" at the very end, or before anything but 1 to 9, is plain text: `from` isn't moved, so
    // it stays in the run being gathered. The length is tested first, since the next byte is read
    // only if there is one. Just one digit counts: "$12" would be word 1 followed by a plain 2.
    if (at + 1 >= whole.size() || whole[at + 1] < '1' || whole[at + 1] > '9') continue;
    // Added even when empty, as at the start of a text that begins with $1, since a reader pairs
    // each word with the run before it.
    parts.runs.push_back(whole.substr(from, at - from));
    // The digit becomes an index from 0: '1' gives 0 and '9' gives 8.
    parts.words.push_back(static_cast<std::size_t>(whole[at + 1] - '1'));
    from = at + 2;
    // The loop's next search starts at at + 1, so this makes it start exactly at `from`. In
    // "$1$2", `from` becomes 2 and the search finds the second "$" there, with an empty run
    // between the two words.
    at = from - 1;
  }
  // What follows the last place, or the whole text when it has none. When the text ends with a
  // place, `from` equals its length, for which substr() gives an empty view.
  parts.runs.push_back(whole.substr(from));
  return parts;
}

}  // namespace

// Gives the split text of `id` from a list made for the whole table on the first call; later calls
// only index it, so no text is searched for its places twice. The language makes a local static
// once even if several threads come here together, and nothing changes the list afterwards. As
// with findingRow(), `id` must have a row.
const jtqFindingTextParts& findingTextParts(jtqFindingId id) {
  static const std::vector<jtqFindingTextParts> all = [] {
    std::vector<jtqFindingTextParts> made;
    made.reserve(kFindingTableSize);
    // Every row is split, notes too, and in the table's order, so that an id's value is also its
    // index here.
    for (std::size_t i = 0; i < kFindingTableSize; ++i) made.push_back(partsOf(kFindingTable[i].text));
    return made;
  }();
  return all[static_cast<std::size_t>(id)];
}

// The set is one 64-bit number, and a shift by 64 or more is undefined. Only the value of
// NoteSummary, the last row, is tested, so it must remain the greatest: a kind added after it has
// to be named here in its stead.
static_assert(static_cast<std::size_t>(jtqFindingId::NoteSummary) < 64,
              "a finding set holds a bit for each row of the table");

// Makes the set of the kinds that `codes` name. A code without a row is passed over silently, so a
// caller that wants to report an unknown one must ask findingRowOfCode() itself. A code given
// twice sets the same bit again, and an empty list adds nothing.
jtqFindingSet::jtqFindingSet(const std::vector<std::string>& codes) {
  for (const std::string& code : codes) {
    if (const jtqFindingRow* row = findingRowOfCode(code)) add(row->id);
  }
}

// The 1 is made 64 bits wide before the shift; as a plain int it could not reach the bits of the
// later kinds. Adding a kind that is already there changes nothing.
void jtqFindingSet::add(jtqFindingId id) { bits |= std::uint64_t{1} << static_cast<unsigned>(id); }

bool jtqFindingSet::has(jtqFindingId id) const {
  // Brings the kind's bit down to the lowest position and masks off the rest; the shift binds
  // tighter than the &, so it is done first.
  return (bits >> static_cast<unsigned>(id) & 1) != 0;
}
