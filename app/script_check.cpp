// The script check: a run's own load, then a reading of what it left behind.
//
// The load is the run's, so the check can never disagree with a run about
// whether a script loads. Where it stopped is read off the report lines it
// wrote (logged while it runs) and off the records it built: each record
// notes the word where its reading began, and the mode source's stream
// counts the words it stored. Words' lines and columns are found only at
// the end, by one more pass over the file that holds them.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/check_findings.h"
#include "app/check_record.h"
#include "app/finding_table.h"
#include "app/load_pipeline.h"
#include "app/playback.h"
#include "app/schedule_time.h"
#include "errors/constants.h"
#include "errors/error_table.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "script/grouping_place.h"
#include "repair/keyword_guess.h"
#include "repair/script_repair.h"
#include "repair/word_copy.h"
#include "script/script.h"
#include "text/word_stream.h"

namespace {

// Header items of the header category, in the order that playback asks for
// them.
constexpr std::int32_t kTitleItem = 1;
constexpr std::int32_t kStartItem = 3;
constexpr std::int32_t kEndItem = 4;
constexpr std::int32_t kOpeningItem = 5;
const char* const kHeaderItemNames[] = {"", "title", "subtitle", "start time", "end time",
                                        "opening text"};

// How the run reports `error`: "message : code", quoted.
std::string reportOf(const jtqException& error) {
  return "\"" + std::string(error.message) + " : " + std::to_string(error.code) + "\"";
}

// A clock value as playback draws it.
std::string clockText(std::int32_t hour, std::int32_t minute) {
  const auto part = [](std::int32_t value) {
    return (value >= 0 && value <= 9 ? "0" : "") + std::to_string(value);
  };
  return part(hour) + ":" + part(minute);
}

std::string plural(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A word of the script, as the findings point at it.
jtqWordRef scriptWord(std::int64_t word) {
  jtqWordRef ref;
  ref.word = word;
  return ref;
}
const jtqWordRef kWholeFile{};

jtqPendingFinding finding(jtqFindingId id, jtqWordRef at, std::string message) {
  return jtqPendingFinding{id, at, std::move(message), {}, {}};
}

// What the load left behind, read-only.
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
  std::string grouping(std::int32_t modeIndex) const {
    return "grouping " + std::to_string(modeIndex + 1) + " of mode " + quotedWord(mode.modeName);
  }
  // The opening word at `first` and the name word after it, quoted.
  std::string opening(std::int64_t first) const {
    std::string text = word(first);
    if (first + 1 < tokenCount()) text += " " + word(first + 1);
    return quotedWord(text);
  }
};

// ---------------------------------------------------------------------------
// Refusals, as the run notices them

// The words of one kind of top-level grouping, as its refusals name them.
struct jtqGroupingWords {
  const char* open;     // "#cat"
  const char* close;    // "#cend"
  const char* noun;     // "category"
  const char* article;  // "a"
};
constexpr jtqGroupingWords kCategoryWords{"#cat", "#cend", "category", "a"};
constexpr jtqGroupingWords kAlignmentWords{"#align", "#aend", "alignment", "an"};

// A top-level grouping, beginning at word `first`, that failed on its own
// (not in one of an alignment's categories): the script ended before it,
// it did not begin with its opening word, or it has no closing word.
jtqPendingFinding topLevelRefusal(const jtqLoadView& load, std::int32_t code,
                                  jtqGroupingPlace place, std::int64_t first,
                                  const jtqGroupingWords& words) {
  const std::string grouping = load.grouping(modeIndexOf(load.mode, place));
  const std::string kind = std::string(words.article) + " " + words.noun;
  const bool isCategory = words.open == kCategoryWords.open;
  if (code == errCurrentObjectTooHigh.code) {
    return finding(jtqFindingId::MissingGrouping, scriptWord(load.lastWord()),
                   findingText(jtqFindingId::MissingGrouping,
                               {grouping, kind + " (\"" + words.open + "\" ... \"" + words.close +
                                              "\")"}));
  }
  if (code == errBadInitialPosition50.code || code == errBadInitialPosition51.code) {
    const jtqFindingId id =
        isCategory ? jtqFindingId::ExpectedCategory : jtqFindingId::ExpectedAlignment;
    return finding(id, scriptWord(first),
                   findingText(id, {grouping + " (" + kind + ")", quotedWord(load.word(first))}));
  }
  if (isCategory) {
    return finding(jtqFindingId::UnclosedCategory, scriptWord(first),
                   findingText(jtqFindingId::UnclosedCategory,
                               {load.opening(first), "the end of the script"}));
  }
  return finding(jtqFindingId::UnclosedAlignment, scriptWord(first),
                 findingText(jtqFindingId::UnclosedAlignment, {load.opening(first)}));
}

// A grouping of the build that failed: its report says what, the record
// with the raised status says where.
jtqPendingFinding buildRefusal(const jtqLoadView& load, const jtqException& cause) {
  const jtqScript& script = load.script;
  const std::int32_t code = cause.code;

  for (std::size_t k = 0; k < script.categories.size(); ++k) {
    const jtqCategory& record = script.categories[k];
    if (!record.status.raised) continue;
    return topLevelRefusal(load, code, {Category, static_cast<std::int32_t>(k)}, record.firstWord,
                           kCategoryWords);
  }

  for (std::size_t j = 0; j < script.alignments.size(); ++j) {
    const jtqAlignment& alignment = script.alignments[j];
    const std::int64_t c = alignment.firstWord;
    if (alignment.status.raised) {
      return topLevelRefusal(load, code, {Alignment, static_cast<std::int32_t>(j)}, c,
                             kAlignmentWords);
    }
    for (std::size_t i = 0; i < alignment.categories.size(); ++i) {
      const jtqCategory& record = alignment.categories[i];
      if (!record.status.raised) continue;
      const std::int64_t p = record.firstWord;
      const std::string which = "category " + std::to_string(i + 1) + " of the alignment " +
                                quotedWord(alignment.name);
      if (code == errQueriedIndexTooHigh.code) {
        return finding(jtqFindingId::EntriesPastEnd, scriptWord(c),
                       findingText(jtqFindingId::EntriesPastEnd,
                                   {load.opening(c),
                                    plural(alignment.count, "category", "categories"), which}));
      }
      if (code == errBadInitialPosition50.code) {
        return finding(jtqFindingId::ExpectedCategory, scriptWord(p),
                       findingText(jtqFindingId::ExpectedCategory,
                                   {which, quotedWord(load.word(p))}));
      }
      // No "#cend" after it: name the "#aend" that it runs past, if any.
      bool closed = false;
      for (std::int64_t e = p + 1; e < load.tokenCount() && !closed; ++e) {
        closed = load.word(e) == script.alignClose;
      }
      return finding(jtqFindingId::UnclosedCategory, scriptWord(p),
                     findingText(jtqFindingId::UnclosedCategory,
                                 {load.opening(p),
                                  closed ? "\"#aend\"" : "the end of the script"}));
    }
  }

  // Only a corrupt kinds entry fails a build before any grouping is read;
  // the mode source's passes never make one.
  return finding(jtqFindingId::CorruptKind, scriptWord(2),
                 findingText(jtqFindingId::CorruptKind, {quotedWord(load.mode.modeName)}));
}

// The names that the mode source defines, in file order, each once.
std::vector<std::string> definedModeNames(const std::string& modeSourcePath) {
  std::vector<std::string> names;
  jtqWordStream input;
  if (!input.open(modeSourcePath.c_str())) return names;
  std::string word;
  bool named = false;
  while (input.next(word)) {
    if (named && std::find(names.begin(), names.end(), word) == names.end()) names.push_back(word);
    named = word == kModeDefKeyword;
  }
  return names;
}

// "; it defines "a", "b" and "c"", with the nearest named.
std::string modeNamesText(const std::vector<std::string>& names, const std::string& nearest) {
  if (names.empty()) return "; it defines no mode";
  std::string text = "; it defines ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += quotedWord(names[i]);
  }
  if (!nearest.empty()) text += ", of which " + quotedWord(nearest) + " is the nearest";
  return text;
}

// What the check knows of the files beyond the load.
struct jtqCheckFiles {
  const std::string& scriptPath;
  const std::string& scriptName;
  const std::string& modeSourcePath;
  const std::string& modeSourceName;
  std::vector<std::string> modeNames;
};

// Why the load stopped, from the first report line it wrote. `firstLoad`:
// the load of the file itself, not of a repaired copy of its words.
jtqPendingFinding refusalOf(const jtqLoadView& load, const std::vector<jtqException>& reported,
                            const jtqCheckFiles& files, bool firstLoad) {
  if (reported.empty()) {
    return finding(jtqFindingId::NoReport, kWholeFile, findingText(jtqFindingId::NoReport, {}));
  }
  const jtqException& first = reported.front();
  const std::int32_t code = first.code;
  const jtqMode& mode = load.mode;
  const bool built = std::any_of(reported.begin(), reported.end(), [](const jtqException& e) {
    return e.code == errPoorAdherenceToMode.code;
  });
  const std::string modeSource = quotedWord(files.modeSourceName);

  if (code == errBadStream.code && firstLoad) {
    // The count pass is the last stage when it fails; a failed read pass
    // shows at a later stage's report.
    if (reported.size() > 1) {
      return finding(jtqFindingId::ChangedScript, kWholeFile,
                     findingText(jtqFindingId::ChangedScript, {}));
    }
    std::error_code error;
    if (!std::filesystem::exists(files.scriptPath, error)) {
      return finding(jtqFindingId::NoSuchFile, kWholeFile,
                     findingText(jtqFindingId::NoSuchFile, {}));
    }
    if (std::filesystem::is_directory(files.scriptPath, error)) {
      return finding(jtqFindingId::DirectoryFile, kWholeFile,
                     findingText(jtqFindingId::DirectoryFile, {}));
    }
    return finding(jtqFindingId::UnreadableFile, kWholeFile,
                   findingText(jtqFindingId::UnreadableFile, {"the script"}));
  }
  if (code == errCurrentObjectTooHigh.code && !built) {
    return finding(jtqFindingId::ShortHeader, scriptWord(load.lastWord()),
                   findingText(jtqFindingId::ShortHeader,
                               {plural(load.tokenCount(), "word", "words")}));
  }
  if (code == errBadModeSourceLink.code) {
    const std::string meant = load.tokenCount() >= 3 ? nearestName(mode.linkName, {kModeSourceLinkName}) : "";
    return finding(jtqFindingId::UnknownLink, scriptWord(1),
                   findingText(jtqFindingId::UnknownLink,
                               {quotedWord(mode.linkName),
                                meant.empty() ? "" : ", which was surely meant"}));
  }
  if (code == errModeSourceBadStream.code) {
    // The kinds array exists once the count pass has succeeded.
    const jtqFindingId id =
        mode.kinds.empty() ? jtqFindingId::NoModeSource : jtqFindingId::ChangedModeSource;
    return finding(id, scriptWord(1), findingText(id, {modeSource}));
  }
  if (code == errIncompleteOrNoneFound.code) {
    return finding(jtqFindingId::UnknownMode, scriptWord(2),
                   findingText(jtqFindingId::UnknownMode,
                               {quotedWord(mode.modeName), modeSource,
                                modeNamesText(files.modeNames,
                                              nearestName(mode.modeName, files.modeNames))}));
  }
  if (code == errInvalidGroupingTag.code) {
    // The pass stopped at the word it could not take.
    jtqWordRef at;
    at.inModeSource = true;
    at.word = mode.input.wordsRead() - 1;
    return finding(jtqFindingId::BadKindWord, at,
                   findingText(jtqFindingId::BadKindWord,
                               {quotedWord(mode.modeName), files.scriptName}));
  }
  return buildRefusal(load, first);
}

// ---------------------------------------------------------------------------
// Where the mistake was made

// The error for the mistake that `repair` names, with the run's refusal as
// its note where the two lie apart, and the repair as its fix.
jtqPendingFinding mistakeFinding(const jtqLoadView& load, const jtqRepair& repair,
                                 jtqPendingFinding refusal) {
  using Mistake = jtqRepair::Mistake;
  const std::string found =
      repair.word >= 0 && repair.word < load.tokenCount() ? load.word(repair.word) : "";
  jtqWordRef at = scriptWord(repair.word);
  jtqPendingFinding mistake = finding(jtqFindingId::NoReport, at, "");
  switch (repair.mistake) {
    case Mistake::MissingCend:
    case Mistake::MissingAend: {
      at.atEnd = true;
      const bool category = repair.mistake == Mistake::MissingCend;
      const std::string to = repair.ranInto < 0 ? std::string("the end of the script")
                                                : quotedWord(load.word(repair.ranInto));
      mistake = category ? finding(jtqFindingId::MissingCend, at,
                                   findingText(jtqFindingId::MissingCend,
                                               {load.opening(repair.opened), to}))
                         : finding(jtqFindingId::MissingAend, at,
                                   findingText(jtqFindingId::MissingAend,
                                               {load.opening(repair.opened)}));
      mistake.fix.push_back({at, " " + repair.keyword});
      break;
    }
    case Mistake::GluedKeyword: {
      const std::string before = found.substr(0, repair.offset);
      const std::string after = found.substr(repair.offset);
      const bool keywordFirst = before == repair.keyword;
      mistake = finding(jtqFindingId::GluedKeyword, at,
                        findingText(jtqFindingId::GluedKeyword,
                                    {quotedWord(found), quotedWord(repair.keyword),
                                     quotedWord(keywordFirst ? after : before)}));
      jtqWordRef cut = at;
      cut.offset = static_cast<std::int64_t>(repair.offset);
      cut.length = 0;
      mistake.fix.push_back({cut, " "});
      break;
    }
    case Mistake::KeywordCase:
    case Mistake::MisspelledKeyword: {
      const jtqFindingId id = repair.mistake == Mistake::KeywordCase
                                  ? jtqFindingId::KeywordCase
                                  : jtqFindingId::MisspelledKeyword;
      mistake = finding(id, at, findingText(id, {quotedWord(found), quotedWord(repair.keyword)}));
      mistake.fix.push_back({at, repair.keyword});
      break;
    }
    case Mistake::MissingHeader:
      mistake = finding(jtqFindingId::MissingHeader, at,
                        findingText(jtqFindingId::MissingHeader, {quotedWord(found)}));
      break;
    case Mistake::WrongName:
      // The refusal names the word itself; the repair is its fix.
      refusal.fix.push_back({refusal.at, repair.keyword});
      return refusal;
    case Mistake::None:
      return refusal;
  }
  mistake.notes.push_back({refusal.at, std::move(refusal.message)});
  return mistake;
}
// ---------------------------------------------------------------------------
// Warnings

// What `word` was surely meant to be among `candidates`, said as the error
// for it would say it; empty when no keyword is surely meant.
std::string keywordMeant(const std::string& word, const std::vector<std::string>& candidates) {
  const jtqKeywordGuess guess = guessKeyword(word, candidates);
  switch (guess.kind) {
    case jtqKeywordGuess::Kind::Glued: {
      const std::string before = word.substr(0, guess.offset);
      const std::string after = word.substr(guess.offset);
      return findingText(jtqFindingId::GluedKeyword,
                         {quotedWord(word), quotedWord(guess.keyword),
                          quotedWord(before == guess.keyword ? after : before)});
    }
    case jtqKeywordGuess::Kind::Case:
      return findingText(jtqFindingId::KeywordCase, {quotedWord(word), quotedWord(guess.keyword)});
    case jtqKeywordGuess::Kind::Typo:
      return findingText(jtqFindingId::MisspelledKeyword,
                         {quotedWord(word), quotedWord(guess.keyword)});
    case jtqKeywordGuess::Kind::None:
      break;
  }
  return std::string();
}

// The clock of a playback, as it runs: from `start`, a minute at a time,
// the minute wrapping only when it becomes exactly 60 and the hour never;
// it stops, undrawn, at the first value equal to `end`.
struct jtqClockRun {
  jtqTime start;
  jtqTime end;

  static bool before(std::int32_t h1, std::int32_t m1, std::int32_t h2, std::int32_t m2) {
    return h1 < h2 || (h1 == h2 && m1 < m2);
  }
  // Whether the endless clock from `start` ever shows hour:minute. It shows
  // its values in increasing order of hour, then minute.
  bool everShows(std::int32_t hour, std::int32_t minute) const {
    if (start.minute >= 60) return hour == start.hour && minute >= start.minute;
    if (hour == start.hour) return minute >= start.minute && minute <= 59;
    return hour > start.hour && minute >= 0 && minute <= 59;
  }
  bool runsNoMinute() const { return start.hour == end.hour && start.minute == end.minute; }
  bool ends() const { return runsNoMinute() || everShows(end.hour, end.minute); }
  // Whether playback draws hour:minute before it stops.
  bool draws(std::int32_t hour, std::int32_t minute) const {
    if (runsNoMinute() || !everShows(hour, minute)) return false;
    return !ends() || before(hour, minute, end.hour, end.minute);
  }
  std::string span() const {
    if (!ends()) return "the clock runs from " + clockText(start.hour, start.minute) + " without end";
    return "the clock runs from " + clockText(start.hour, start.minute) + " until " +
           clockText(end.hour, end.minute);
  }
};

// Whether the four characters of `text` that playback reads, 0, 1, 3 and
// 4, are digits; the text must hold five.
bool timeInDigits(const std::string& text) {
  for (const std::size_t i : {0, 1, 3, 4}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The columns that `text` takes on a terminal: its characters when it is
// valid UTF-8, else its bytes.
std::int64_t textWidth(const std::string& text) {
  std::int64_t width = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++width;
  }
  return quotedWord(text).find("\\x") == std::string::npos ? width
                                                           : static_cast<std::int64_t>(text.size());
}

// A text that playback writes at row 2, column 7, in the order of writing.
struct jtqShownText {
  std::int32_t hour;
  std::int32_t minute;
  std::int64_t order;  // the opening text -1, then entry indexes
  std::int64_t word;   // where the text stands in the script, -1 when none does
  std::string text;
};

// Warns about the header category: playback asks it for items 1 to 5. Sets
// `clock` and gives the header when both of its times hold one; null when
// no clock runs.
const jtqCategory* headerWarnings(const jtqLoadView& load, std::vector<jtqPendingFinding>& out,
                                  jtqClockRun& clock) {
  const jtqScript& script = load.script;
  const jtqGroupingPlace first = groupingPlace(load.mode, 0);
  if (first.kind != Category) {
    const jtqException& error =
        first.kind == Alignment ? errObjectInCategoryNotGiven : errCorruptGroupingValue;
    const std::int64_t at =
        first.kind == Alignment ? script.alignments[static_cast<std::size_t>(first.record)].firstWord : 2;
    out.push_back(finding(jtqFindingId::NoHeaderCategory, scriptWord(at),
                          findingText(jtqFindingId::NoHeaderCategory, {reportOf(error)})));
    return nullptr;
  }
  const jtqCategory& header = script.categories[static_cast<std::size_t>(first.record)];
  // "a, b or c" of the items it lacks.
  std::string missing;
  for (std::int32_t item = std::max(header.count, kTitleItem); item <= kOpeningItem; ++item) {
    if (!missing.empty()) missing += item == kOpeningItem ? " or " : ", ";
    missing += kHeaderItemNames[item];
  }
  if (!missing.empty()) {
    out.push_back(finding(jtqFindingId::HeaderItems, scriptWord(header.firstWord),
                          findingText(jtqFindingId::HeaderItems,
                                      {missing, reportOf(errQueriedIndexTooHigh),
                                       header.count <= kEndItem ? " and runs no clock" : ""})));
  } else if (header.count == kOpeningItem + 1) {
    out.push_back(finding(jtqFindingId::NoOpeningText, scriptWord(header.firstWord),
                          findingText(jtqFindingId::NoOpeningText,
                                      {quotedWord(header.items[kOpeningItem])})));
  }
  // How the times were read is said only of a clock that runs.
  bool known = true;
  std::vector<jtqPendingFinding> oddTimes;
  for (const std::int32_t item : {kStartItem, kEndItem}) {
    if (item >= header.count) {
      known = false;
      continue;
    }
    jtqTime& time = item == kStartItem ? clock.start : clock.end;
    const std::string& text = header.items[static_cast<std::size_t>(item)];
    const std::string name = kHeaderItemNames[item];
    if (!time.parse(text)) {
      known = false;
      out.push_back(finding(jtqFindingId::NoTime, scriptWord(header.firstWord + item),
                            findingText(jtqFindingId::NoTime, {name, quotedWord(text)})));
    } else if (!timeInDigits(text)) {
      oddTimes.push_back(finding(jtqFindingId::OddTime, scriptWord(header.firstWord + item),
                                 findingText(jtqFindingId::OddTime,
                                             {"the " + name, quotedWord(text),
                                              std::string(item == kStartItem
                                                              ? "so the clock starts at "
                                                              : "so the clock ends at ") +
                                                  clockText(time.hour, time.minute)})));
    }
  }
  if (known) {
    for (jtqPendingFinding& odd : oddTimes) out.push_back(std::move(odd));
  }
  if (!known) return nullptr;
  if (!clock.ends()) {
    out.push_back(finding(jtqFindingId::EndlessClock, scriptWord(header.firstWord + kEndItem),
                          findingText(jtqFindingId::EndlessClock,
                                      {clockText(clock.start.hour, clock.start.minute),
                                       quotedWord(header.items[kEndItem])})));
  }
  return &header;
}

// Warns about what is written at row 2, column 7: a text overwritten in the
// minute it is shown, and a wide text whose tail a shorter one leaves
// behind. `shown` holds every text written, in any order; a sort puts them
// in the order of writing.
void shownTextWarnings(const jtqLoadView& load, std::vector<jtqShownText>& shown,
                       std::vector<jtqPendingFinding>& out) {
  std::sort(shown.begin(), shown.end(), [](const jtqShownText& a, const jtqShownText& b) {
    if (a.order < 0 || b.order < 0) return a.order < b.order;
    if (a.hour != b.hour) return a.hour < b.hour;
    if (a.minute != b.minute) return a.minute < b.minute;
    return a.order < b.order;
  });
  for (std::size_t k = 0; k + 1 < shown.size(); ++k) {
    const jtqShownText& text = shown[k];
    const jtqShownText& next = shown[k + 1];
    if (text.order >= 0 && next.hour == text.hour && next.minute == text.minute) {
      const auto entry = [&](std::int64_t word) {
        return quotedWord(load.word(word - 1) + " " + load.word(word));
      };
      jtqPendingFinding hidden =
          finding(jtqFindingId::HiddenEntry, scriptWord(text.word),
                  findingText(jtqFindingId::HiddenEntry,
                              {entry(text.word), clockText(text.hour, text.minute),
                               entry(next.word)}));
      hidden.notes.push_back({scriptWord(next.word),
                              findingText(jtqFindingId::NoteShownAfter, {quotedWord(next.text)})});
      out.push_back(std::move(hidden));
    }
    const std::int64_t width = textWidth(text.text);
    if (width > kEntryWipeWidth && textWidth(next.text) < width && text.word >= 0) {
      out.push_back(finding(jtqFindingId::WideText, scriptWord(text.word),
                            findingText(jtqFindingId::WideText,
                                        {quotedWord(text.text), std::to_string(width),
                                         quotedWord(next.text)})));
    }
  }
}

// Warns about the entries that playback tests every minute.
void entryWarnings(const jtqLoadView& load, const jtqClockRun& clock, const jtqCategory& header,
                   std::vector<jtqPendingFinding>& out) {
  const jtqScript& script = load.script;
  const jtqMode& mode = load.mode;
  const jtqScheduleLookup lookup = findSchedule(mode);
  if (lookup.record < 0) {
    // Playback then tests the first alignment's categories, and each test
    // fails with a report, every minute.
    if (script.alignments.empty() || script.alignments.front().count == 0 || clock.runsNoMinute()) {
      return;
    }
    // The place to look: the category that stands where the alignment of
    // entries should, or else the first alignment.
    std::int64_t at = script.alignments.front().firstWord;
    if (mode.kindCount > 1) {
      const jtqGroupingPlace second = groupingPlace(mode, 1);
      if (second.kind == Category) {
        at = script.categories[static_cast<std::size_t>(second.record)].firstWord;
      }
    }
    out.push_back(finding(jtqFindingId::NoSchedule, scriptWord(at),
                          findingText(jtqFindingId::NoSchedule,
                                      {quotedWord(mode.modeName), reportOf(*lookup.error),
                                       plural(script.alignments.front().count, "category",
                                              "categories")})));
    return;
  }

  const jtqAlignment& schedule = script.alignments[static_cast<std::size_t>(lookup.record)];
  if (clock.runsNoMinute()) {
    // Said once for the whole schedule rather than once an entry.
    if (schedule.count > 0) {
      out.push_back(finding(jtqFindingId::NoMinute, scriptWord(header.firstWord + kEndItem),
                            findingText(jtqFindingId::NoMinute,
                                        {plural(schedule.count, "entry is", "entries are")})));
    }
    return;
  }
  std::vector<jtqShownText> shown;
  shown.push_back({clock.start.hour, clock.start.minute, -1,
                   header.count > kOpeningItem ? header.firstWord + kOpeningItem : -1,
                   header.count > kOpeningItem ? header.items[kOpeningItem] : std::string("null")});
  for (std::size_t i = 0; i < schedule.categories.size(); ++i) {
    const jtqCategory& entry = schedule.categories[i];
    const std::string& time = entry.items[1];
    const bool complete = time.size() >= kTimeTextLength;
    const std::int32_t hour = complete ? timePairValue(time, 0) : 0;
    const std::int32_t minute = complete ? timePairValue(time, 3) : 0;
    const std::string readAs =
        complete && !timeInDigits(time) ? " (read as " + clockText(hour, minute) + ")" : "";
    if (!complete || !clock.draws(hour, minute)) {
      const std::string why = !complete ? "holds no time (hh:mm)"
                                        : "never equals the clock (" + clock.span() + ")";
      out.push_back(finding(jtqFindingId::UnseenEntry, scriptWord(entry.firstWord + 1),
                            findingText(jtqFindingId::UnseenEntry, {quotedWord(time) + readAs, why})));
      continue;
    }
    if (!readAs.empty() && entry.count > 2) {
      out.push_back(finding(jtqFindingId::OddTime, scriptWord(entry.firstWord + 1),
                            findingText(jtqFindingId::OddTime,
                                        {"the entry's time", quotedWord(time),
                                         "so the entry is shown at " + clockText(hour, minute)})));
    }
    if (entry.count <= 2) {
      out.push_back(finding(jtqFindingId::EmptyEntry, scriptWord(entry.firstWord),
                            findingText(jtqFindingId::EmptyEntry,
                                        {quotedWord(time), reportOf(errQueriedIndexTooHigh)})));
      continue;  // shows "null", which stands nowhere in the script
    }
    if (entry.count == 3) {
      out.push_back(finding(jtqFindingId::NoEntryText, scriptWord(entry.firstWord),
                            findingText(jtqFindingId::NoEntryText,
                                        {time, quotedWord(entry.items[2])})));
    }
    shown.push_back({hour, minute, static_cast<std::int64_t>(i), entry.firstWord + 2,
                     entry.items[2]});
    // Words between the text and the "#cend".
    std::int32_t swallowed = -1;
    for (std::int32_t k = 2; k + 2 < entry.count && swallowed < 0; ++k) {
      if (entry.items[static_cast<std::size_t>(k)] == script.alignClose &&
          entry.items[static_cast<std::size_t>(k) + 1] == script.catOpen) {
        swallowed = k;
      }
    }
    if (swallowed >= 0) {
      const std::int64_t at = entry.firstWord + swallowed;
      jtqPendingFinding aend =
          finding(jtqFindingId::AendForCend, scriptWord(at),
                  findingText(jtqFindingId::AendForCend,
                              {load.opening(at + 1), load.opening(entry.firstWord)}));
      aend.fix.push_back({scriptWord(at), script.catClose});
      out.push_back(std::move(aend));
    } else if (entry.count > 4) {
      jtqPendingFinding words =
          finding(jtqFindingId::MultiWordText, scriptWord(entry.firstWord + 3),
                  findingText(jtqFindingId::MultiWordText,
                              {std::to_string(entry.count - 3), quotedWord(entry.items[2])}));
      // A keyword written amiss among them is where the entry was meant
      // to end or the next to begin.
      for (std::int32_t k = 3; k + 1 < entry.count; ++k) {
        const std::string& word = entry.items[static_cast<std::size_t>(k)];
        const std::string meant = keywordMeant(word, {script.catClose, script.catOpen});
        if (!meant.empty()) {
          words.notes.push_back({scriptWord(entry.firstWord + k), meant});
          break;
        }
      }
      out.push_back(std::move(words));
    }
  }
  shownTextWarnings(load, shown, out);
}

void findWarnings(const jtqLoadView& load, std::vector<jtqPendingFinding>& out) {
  jtqClockRun clock;
  if (const jtqCategory* header = headerWarnings(load, out, clock)) {
    entryWarnings(load, clock, *header, out);
  }
  const jtqScript& script = load.script;
  if (script.cursor >= 0 && script.cursor < script.tokenCount) {
    jtqPendingFinding ignored =
        finding(jtqFindingId::IgnoredWords, scriptWord(script.cursor),
                findingText(jtqFindingId::IgnoredWords,
                            {plural(script.tokenCount - script.cursor, "word", "words"),
                             quotedWord(load.mode.modeName),
                             script.tokenCount - script.cursor == 1 ? "is" : "are"}));
    // The load never tests the word after an alignment's last category:
    // when it is no "#aend", the words from it on are what was meant.
    const jtqGroupingPlace last =
        load.mode.kindCount > 0 ? groupingPlace(load.mode, load.mode.kindCount - 1)
                                : jtqGroupingPlace{Category, -1};
    const std::int64_t taken = script.cursor - 1;
    if (last.kind == Alignment && last.record >= 0 && taken > 0 &&
        load.word(taken) != script.alignClose) {
      const jtqAlignment& alignment = script.alignments[static_cast<std::size_t>(last.record)];
      const jtqKeywordGuess guess = guessKeyword(load.word(taken), {script.catOpen});
      ignored.notes.push_back(
          {scriptWord(taken),
           findingText(jtqFindingId::NoteTakenForAend,
                       {quotedWord(load.word(taken)), quotedWord(alignment.name),
                        guess.kind == jtqKeywordGuess::Kind::None
                            ? std::string()
                            : "; " + quotedWord(guess.keyword) + " was surely meant"})});
    }
    out.push_back(std::move(ignored));
  }
}

// ---------------------------------------------------------------------------
// The check


// Logs the report lines of a load, in place of writing them, while it lives.
class jtqReportLog {
 public:
  jtqReportLog() { logReportLines(&lines); }
  ~jtqReportLog() { logReportLines(nullptr); }
  jtqReportLog(const jtqReportLog&) = delete;
  jtqReportLog& operator=(const jtqReportLog&) = delete;
  std::vector<jtqException> lines;
};

// One load of the check, the run's way, and what it reported.
struct jtqCheckLoad {
  jtqScript script;
  jtqMode mode;
  bool refused = false;
  std::vector<jtqException> reported;

  ~jtqCheckLoad() {
    releaseLoad(script, mode);
    releaseTokens(script.tokens);
  }
};

// A place in the repaired words as a place in the file's.
jtqWordRef original(const jtqWordCopy& copy, jtqWordRef ref) {
  if (ref.inModeSource || ref.word < 0) return ref;
  if (ref.word >= static_cast<std::int64_t>(copy.words().size())) return ref;
  const jtqWordOrigin& origin = copy.origin(static_cast<std::size_t>(ref.word));
  jtqWordRef mapped;
  mapped.word = origin.word;
  if (origin.atEnd) {
    mapped.offset = origin.offset;
    mapped.length = origin.length;
    mapped.atEnd = true;
    return mapped;
  }
  mapped.offset = origin.offset + ref.offset;
  if (ref.length >= 0) {
    mapped.length = ref.length;
  } else if (origin.length >= 0) {
    mapped.length = std::max<std::int64_t>(origin.length - ref.offset, 0);
  }
  mapped.atEnd = ref.atEnd;
  return mapped;
}

void mapFinding(const jtqWordCopy& copy, jtqPendingFinding& finding) {
  finding.at = original(copy, finding.at);
  for (jtqPendingNote& note : finding.notes) note.at = original(copy, note.at);
  for (jtqPendingNote& edit : finding.fix) edit.at = original(copy, edit.at);
}

// Whether a refusal is one that a repair may follow: the script's words are
// at fault, not a file.
bool repairable(jtqFindingId id) {
  switch (id) {
    case jtqFindingId::NoSuchFile:
    case jtqFindingId::UnreadableFile:
    case jtqFindingId::DirectoryFile:
    case jtqFindingId::ChangedScript:
    case jtqFindingId::NoModeSource:
    case jtqFindingId::ChangedModeSource:
    case jtqFindingId::BadKindWord:
    case jtqFindingId::CorruptKind:
    case jtqFindingId::NoReport:
      return false;
    default:
      return true;
  }
}

// Whether the load that `refusal` stopped had read every word of the
// script: a grouping that runs on to the end leaves none unread.
bool loadReadToEnd(const jtqPendingFinding& refusal) {
  if (refusal.id == jtqFindingId::UnclosedAlignment) return true;
  if (refusal.id != jtqFindingId::UnclosedCategory) return false;
  const std::string end = "the end of the script";
  const std::size_t at = refusal.message.rfind(end);
  return at != std::string::npos && at + end.size() == refusal.message.size();
}

std::string reportLinesOf(const std::vector<jtqException>& reported) {
  std::string lines;
  for (const jtqException& error : reported) {
    lines += std::string(error.message) + " : " + std::to_string(error.code) + "\n";
  }
  return lines;
}

}  // namespace

jtqCheckReport checkScriptFindings(const std::string& scriptPath, const std::string& scriptName,
                                   const std::string& modeSourcePath,
                                   const std::string& modeSourceName) {
  jtqCheckReport report;
  jtqCheckFiles files{scriptPath, scriptName, modeSourcePath, modeSourceName, {}};
  std::vector<jtqPendingFinding> pending;

  auto load = std::make_unique<jtqCheckLoad>();
  load->script.fileName = scriptPath.c_str();
  {
    jtqReportLog log;
    try {
      loadScript(load->script, load->mode, modeSourcePath.c_str());
    } catch (const jtqException&) {
      load->refused = true;
    }
    load->reported = std::move(log.lines);
  }
  report.refused = load->refused;
  report.reportLines = reportLinesOf(load->reported);
  if (report.refused) {
    report.reportLines += std::string("FATAL ") + errMainRoutine.message + " : " +
                          std::to_string(errMainRoutine.code) + "\n";
  }

  // After a refusal: the repair of each error, loaded the run's way, until
  // a load passes or no repair is certain.
  // The words as repairs edit them: copied only for a refused script, so
  // that a script that loads costs no more than its load.
  jtqWordCopy copy(load->refused ? load->script.tokens : std::vector<std::string>());
  bool first = true;
  int errors = 0;
  bool namesRead = false;
  while (load->refused) {
    // Read once, when a load first stops at the mode's name.
    if (!namesRead && !load->reported.empty() &&
        load->reported.front().code == errIncompleteOrNoneFound.code) {
      namesRead = true;
      files.modeNames = definedModeNames(modeSourcePath);
    }
    const jtqLoadView view{load->script, load->mode};
    jtqPendingFinding refusal = refusalOf(view, load->reported, files, first);
    const std::int32_t code = load->reported.empty() ? 0 : load->reported.front().code;
    const bool readToEnd = loadReadToEnd(refusal);
    jtqRepair repair;
    if (repairable(refusal.id)) repair = findRepair(load->script, load->mode, code, files.modeNames);
    const bool certain =
        repair.mistake != jtqRepair::Mistake::None && repair.mistake != jtqRepair::Mistake::MissingHeader;
    jtqPendingFinding error = mistakeFinding(view, repair, std::move(refusal));
    ++errors;
    // Said only where words follow that the check then leaves unread.
    if (repairable(error.id) && !certain && !readToEnd && error.at.word >= 0 &&
        error.at.word + 1 < load->script.tokenCount) {
      error.notes.push_back({error.at, findingText(jtqFindingId::NoteUncertain, {})});
    } else if (certain && errors == kMaxCheckErrors) {
      error.notes.push_back({error.at, findingText(jtqFindingId::NoteTooManyErrors, {})});
    }
    mapFinding(copy, error);
    pending.push_back(std::move(error));
    if (!certain || errors == kMaxCheckErrors) break;

    applyRepair(repair, copy);
    load = std::make_unique<jtqCheckLoad>();
    load->script.fileName = scriptPath.c_str();
    load->script.tokens = copy.words();
    load->script.tokenCount = static_cast<std::int32_t>(copy.words().size());
    jtqReportLog log;
    try {
      runLoadPipeline(load->script, load->mode, modeSourcePath.c_str());
      load->refused = false;
    } catch (const jtqException&) {
      load->refused = true;
    }
    load->reported = std::move(log.lines);
    first = false;
  }
  if (!load->refused) {
    std::vector<jtqPendingFinding> warnings;
    {
      // Playback's queries are not run, but what a warning asks of the
      // records reports nothing either way.
      jtqReportLog log;
      findWarnings(jtqLoadView{load->script, load->mode}, warnings);
    }
    for (jtqPendingFinding& warning : warnings) {
      if (report.refused) mapFinding(copy, warning);
      pending.push_back(std::move(warning));
    }
  }
  load.reset();
  report.findings = placeFindings(std::move(pending), scriptPath, scriptName, modeSourcePath,
                                  modeSourceName);
  return report;
}
