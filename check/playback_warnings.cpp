// How playback would show a script that loads, as the check foresees it:
// the clock it runs, the texts it writes at row 2, column 7, and the report
// lines its queries write. Reads only the records of the load.
#include "check/playback_warnings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check/finding_table.h"
#include "check/finding_words.h"
#include "check/header_item_count.h"
#include "errors/error_table.h"
#include "mode/mode.h"
#include "playback/playback.h"
#include "playback/playback_clock.h"
#include "playback/playback_forecast.h"
#include "playback/schedule_items.h"
#include "playback/schedule_time.h"
#include "repair/keyword_guess.h"
#include "script/grouping_place.h"
#include "script/script.h"
#include "text/display_width.h"

namespace {

// What `word` was surely meant to be among `candidates`, said as the error
// for it would say it; empty when no keyword is surely meant.
std::string keywordMeant(const std::string& word, const std::vector<std::string>& candidates) {
  const jtqKeywordGuess guess = guessKeyword(word, candidates);
  switch (guess.kind) {
    case jtqKeywordGuess::Kind::Glued:
      return keywordMistakeText(jtqFindingId::GluedKeyword, word, guess.keyword, guess.offset);
    case jtqKeywordGuess::Kind::Case:
      return keywordMistakeText(jtqFindingId::KeywordCase, word, guess.keyword, 0);
    case jtqKeywordGuess::Kind::Typo:
      return keywordMistakeText(jtqFindingId::MisspelledKeyword, word, guess.keyword, 0);
    case jtqKeywordGuess::Kind::None:
      break;
  }
  return std::string();
}

// Whether the four characters of `text` that playback reads, 0, 1, 3 and
// 4, are digits; the text must hold five.
bool timeInDigits(const std::string& text) {
  for (const std::size_t i : {0, 1, 3, 4}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The columns that `text` takes on a terminal: as Unicode's tables give
// them when it is valid UTF-8, else its bytes.
std::int64_t textWidth(const std::string& text) {
  // A text of ASCII alone, the usual one, takes a column a byte either
  // way: no need to quote it to know.
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return static_cast<std::int64_t>(text.size());
  return quotedWord(text).find("\\x") == std::string::npos ? displayWidth(text)
                                                           : static_cast<std::int64_t>(text.size());
}

// A text that playback writes at row 2, column 7, as the pass over the
// texts in the order of writing holds it.
struct jtqShownText {
  std::int32_t hour;
  std::int32_t minute;
  std::int32_t order;  // the opening text -1, then entry indexes
  std::int32_t word;   // where the text stands in the script, -1 when none does
  std::int64_t width;  // its textWidth
  std::size_t place;   // the opening text 0, then 1 + its index in the forecast's `written`
};

// A width as jtqEntryText keeps it: exact below kWideWidth, which stands
// for that width or more, far past any width that a warning compares with
// the blanks that playback writes, and rare enough that the text itself,
// measured again, then says its width.
constexpr std::uint32_t kWideWidth = 0xFFFFu;

// In jtqEntryText::slot and in the forecast's `written`, once the pass in
// the order of writing has read an entry: it is not hidden.
constexpr std::uint32_t kNotHidden = 0xFFFFFFFFu;

// What an entry that shows a text is to playback's writing, found in file
// order before the texts are met in the order of writing: the word of its
// text (-1: it shows none), and a slot that holds its text's width where
// widths are wanted (at most kWideWidth, the text then says its width)
// until that pass reads it, and then where the entry is hidden: its place
// in the forecast's `written`, or kNotHidden. Eight bytes an entry, both
// read at once at random in the order of writing: far fewer than the
// entries' records.
struct jtqEntryText {
  std::int32_t word = -1;
  std::uint32_t slot = 0;

  static std::uint32_t kept(std::int64_t width) {
    return width < static_cast<std::int64_t>(kWideWidth) ? static_cast<std::uint32_t>(width)
                                                         : kWideWidth;
  }
};
using jtqEntryTexts = std::vector<jtqEntryText>;

// What playback shows for an opening text that the header lacks.
const std::string kNullText = "null";

// Warns about the header category: playback asks it for items 1 to 5.
// Gives the header when both of its times hold one; null when no clock
// runs. `forecast` says where the clock goes.
const jtqCategory* headerWarnings(const jtqLoadView& load, const jtqPlaybackForecast& forecast,
                                  jtqPendingFindings& out) {
  const jtqScript& script = load.script;
  const jtqGroupingPlace first = groupingPlace(load.mode, kHeaderModeIndex);
  if (first.kind != Category) {
    const jtqException& error =
        first.kind == Alignment ? errObjectInCategoryNotGiven : errCorruptGroupingValue;
    const std::int64_t at =
        first.kind == Alignment ? script.alignments[static_cast<std::size_t>(first.record)].firstWord : 2;
    out.whole.push_back(finding(jtqFindingId::NoHeaderCategory, scriptWord(at),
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
    out.whole.push_back(
        finding(jtqFindingId::HeaderItems, scriptWord(header.firstWord),
                findingText(jtqFindingId::HeaderItems,
                            {missing, reportOf(errQueriedIndexTooHigh),
                             header.count <= kEndItem ? " and runs no clock" : ""})));
  } else if (header.count == kOpeningItem + 1) {
    out.whole.push_back(finding(
        jtqFindingId::NoOpeningText, scriptWord(header.firstWord),
        findingText(jtqFindingId::NoOpeningText, {quotedWord(header.items[kOpeningItem])})));
  }
  // How the times were read is said only of a clock that runs.
  bool known = true;
  std::vector<jtqPendingFinding> oddTimes;
  for (const std::int32_t item : {kStartItem, kEndItem}) {
    if (item >= header.count) {
      known = false;
      continue;
    }
    jtqTime time;
    const std::string& text = header.items[static_cast<std::size_t>(item)];
    const std::string name = kHeaderItemNames[item];
    if (!time.parse(text)) {
      known = false;
      out.whole.push_back(finding(jtqFindingId::NoTime, scriptWord(header.firstWord + item),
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
  if (!known) return nullptr;
  for (jtqPendingFinding& odd : oddTimes) out.whole.push_back(std::move(odd));
  if (!forecast.ends) {
    out.whole.push_back(finding(jtqFindingId::EndlessClock, scriptWord(header.firstWord + kEndItem),
                                findingText(jtqFindingId::EndlessClock,
                                            {clockText(forecast.start.hour, forecast.start.minute),
                                             quotedWord(header.items[kEndItem])})));
  }
  return &header;
}

// Warns about what is written at row 2, column 7: a text overwritten in the
// minute it is shown, and a wide text whose tail a shorter one leaves
// behind. The texts written are `opening` first, then the entries of
// `forecast.written` that show one (`texts`), of `schedule`. The hidden
// entries are found in the order of writing, each noted in its slot of
// `texts` and the text that hides it in its place in `written`, and made in
// file order, each after as many other findings as when it was found. The
// forecast's lists and the entries' slots are freed once read, before the
// findings take their room; the list `shown` is kept when `keepLists`.
void shownTextWarnings(jtqPlaybackForecast& forecast, jtqEntryTexts& texts,
                       const jtqShownText& opening, const std::string& openingText,
                       const jtqAlignment& schedule, const jtqFindingSet& ignored,
                       jtqPendingFindings& out, bool keepLists) {
  const bool hiding = !ignored.has(jtqFindingId::HiddenEntry);
  const bool widths = !ignored.has(jtqFindingId::WideText);
  // The item shown: the opening text, or the text of the entry shown.
  const auto textOf = [&](const jtqShownText& text) -> const std::string& {
    return text.order < 0 ? openingText
                          : schedule.categories[static_cast<std::size_t>(text.order)]
                                .items[kEntryTextItem];
  };
  std::vector<jtqPlaybackForecast::Written>& written = forecast.written;
  // The places of the texts found too wide, in the order of writing: a
  // hidden entry comes after the findings made before it, those of the
  // places before its own.
  std::vector<std::size_t> widePlaces;
  const std::size_t before = out.whole.size();
  std::size_t hiddenCount = 0;
  jtqShownText text = opening;
  for (std::size_t k = 0; k < written.size(); ++k) {
    const jtqPlaybackForecast::Written showing = written[k];
    written[k].entry = kNotHidden;
    jtqEntryText& shows = texts[showing.entry];
    const std::int32_t word = shows.word;
    if (word < 0) continue;
    jtqShownText next{jtqPlaybackForecast::hourOf(showing.key),
                      jtqPlaybackForecast::minuteOf(showing.key),
                      static_cast<std::int32_t>(showing.entry),
                      word,
                      0,
                      k + 1};
    if (widths) next.width = shows.slot < kWideWidth ? shows.slot : textWidth(textOf(next));
    shows.slot = kNotHidden;
    if (hiding && text.order >= 0 && next.hour == text.hour && next.minute == text.minute) {
      written[text.place - 1].entry = static_cast<std::uint32_t>(next.word);
      texts[static_cast<std::size_t>(text.order)].slot = static_cast<std::uint32_t>(text.place - 1);
      ++hiddenCount;
    }
    const std::int64_t width = text.width;
    if (widths && width > kEntryWipeWidth && next.width < width && text.word >= 0) {
      widePlaces.push_back(text.place);
      out.whole.push_back(finding(
          jtqFindingId::WideText, scriptWord(text.word),
          findingText(jtqFindingId::WideText,
                      {quotedWord(textOf(text)), std::to_string(width), quotedWord(textOf(next))})));
    }
    text = next;
  }
  if (!keepLists) forecast.shown = std::vector<jtqPlaybackForecast::Showing>();
  // One an entry, at most: kept as its words, its texts made when read.
  out.compact.reserve(out.compact.size() + hiddenCount);
  for (std::size_t i = 0; i < texts.size() && hiddenCount > 0; ++i) {
    // An entry that shows a text is written, so the pass has read it.
    if (texts[i].word < 0 || texts[i].slot == kNotHidden) continue;
    const std::size_t at = texts[i].slot;
    const jtqPlaybackForecast::Written& each = written[at];
    const std::size_t wide = static_cast<std::size_t>(
        std::lower_bound(widePlaces.begin(), widePlaces.end(), at + 1) - widePlaces.begin());
    // The minute's numbers fit the 16 bits of a time a playback reads.
    const auto hour = static_cast<std::int16_t>(jtqPlaybackForecast::hourOf(each.key));
    const auto minute = static_cast<std::int16_t>(jtqPlaybackForecast::minuteOf(each.key));
    out.compact.push_back(
        {jtqFindingId::HiddenEntry,
         {texts[i].word, static_cast<std::int32_t>(each.entry), hour, minute},
         static_cast<std::uint32_t>(before + wide)});
    --hiddenCount;
  }
  written = std::vector<jtqPlaybackForecast::Written>();
  texts = jtqEntryTexts();
}

// Warns about the entries that playback tests every minute, of their own
// warnings those of the entries from `forecast.firstEntry` up to but not
// including `lastEntry`, the entries that `forecast.shownAs` holds, or,
// when it is left empty, all of them, `forecast.written` then saying which
// are written. Frees the lists of `forecast` as it is done with them,
// unless `keepLists`.
void entryWarnings(const jtqLoadView& load, jtqPlaybackForecast& forecast,
                   const jtqCategory& header, const jtqFindingSet& ignored,
                   std::size_t lastEntry, jtqPendingFindings& out, bool keepLists) {
  const auto wanted = [&](jtqFindingId id) { return !ignored.has(id); };
  const jtqScript& script = load.script;
  const jtqMode& mode = load.mode;
  const jtqScheduleLookup lookup = findSchedule(mode);
  if (lookup.record < 0) {
    // Playback then tests the first alignment's categories, and each test
    // fails with a report, every minute.
    if (script.alignments.empty() || script.alignments.front().count == 0 || !forecast.clockRuns()) {
      return;
    }
    // The place to look: the category that stands where the alignment of
    // entries should, or else the first alignment.
    std::int64_t at = script.alignments.front().firstWord;
    if (mode.kindCount > 1) {
      const jtqGroupingPlace second = groupingPlace(mode, kScheduleModeIndex);
      if (second.kind == Category) {
        at = script.categories[static_cast<std::size_t>(second.record)].firstWord;
      }
    }
    out.whole.push_back(
        finding(jtqFindingId::NoSchedule, scriptWord(at),
                findingText(jtqFindingId::NoSchedule,
                            {quotedWord(mode.modeName), reportOf(*lookup.error),
                             plural(script.alignments.front().count, "category", "categories")})));
    return;
  }

  const jtqAlignment& schedule = script.alignments[static_cast<std::size_t>(lookup.record)];
  if (!forecast.clockRuns()) {
    // Said once for the whole schedule rather than once an entry.
    if (schedule.count > 0) {
      out.whole.push_back(
          finding(jtqFindingId::NoMinute, scriptWord(header.firstWord + kEndItem),
                  findingText(jtqFindingId::NoMinute,
                              {plural(schedule.count, "entry is", "entries are")})));
    }
    return;
  }
  // The text of each entry that shows one, and its width where widths are
  // wanted: found here, in file order, rather than in playback's.
  const bool widths = wanted(jtqFindingId::WideText);
  const bool texts = widths || wanted(jtqFindingId::HiddenEntry);
  jtqEntryTexts shows;
  shows.resize(texts ? schedule.categories.size() : 0);
  // An entry written is marked in its slot, to be read in file order, when
  // only the list in the order of writing says which are.
  const bool marked = texts && forecast.shownAs.empty();
  if (marked) {
    for (const jtqPlaybackForecast::Written& each : forecast.written) shows[each.entry].slot = 1;
  }
  const auto written = [&](std::size_t i) {
    return marked ? shows[i].slot != 0 : forecast.shownAs[i - forecast.firstEntry] >= 0;
  };
  const std::size_t firstEntry = forecast.firstEntry;
  lastEntry = std::min(lastEntry, schedule.categories.size());
  for (std::size_t i = firstEntry; i < lastEntry; ++i) {
    const jtqCategory& entry = schedule.categories[i];
    const std::string& time = entry.items[kEntryTimeItem];
    const bool complete = time.size() >= kTimeTextLength;
    const std::int32_t hour = complete ? timePairValue(time, 0) : 0;
    const std::int32_t minute = complete ? timePairValue(time, 3) : 0;
    // A time read from other characters than digits: a text that names it
    // says what it is read as.
    const bool readOtherwise = complete && !timeInDigits(time);
    if (!complete || !written(i)) {
      if (!wanted(jtqFindingId::UnseenEntry)) continue;
      const std::string why = !complete ? "holds no time (hh:mm)"
                                        : "never equals the clock (" + forecast.span() + ")";
      std::string said = quotedWord(time);
      if (readOtherwise) said += " (read as " + clockText(hour, minute) + ")";
      out.whole.push_back(finding(jtqFindingId::UnseenEntry,
                                  scriptWord(entry.firstWord + kEntryTimeItem),
                                  findingText(jtqFindingId::UnseenEntry, {said, why})));
      continue;
    }
    // The warnings that can come once an entry are kept as its words.
    const auto compactAt = [&](jtqFindingId id, std::int64_t word) {
      const jtqFindingWords words{static_cast<std::int32_t>(word),
                                  static_cast<std::int32_t>(entry.firstWord + kEntryTimeItem), hour,
                                  minute};
      out.compact.push_back({id, words, static_cast<std::uint32_t>(out.whole.size())});
    };
    if (readOtherwise && entry.count > 2 && wanted(jtqFindingId::OddTime)) {
      compactAt(jtqFindingId::OddTime, entry.firstWord + kEntryTimeItem);
    }
    if (entry.count <= 2) {
      if (!wanted(jtqFindingId::EmptyEntry)) continue;
      compactAt(jtqFindingId::EmptyEntry, entry.firstWord);
      continue;  // shows "null", which stands nowhere in the script
    }
    if (entry.count == 3 && wanted(jtqFindingId::NoEntryText)) {
      compactAt(jtqFindingId::NoEntryText, entry.firstWord);
    }
    if (texts) {
      shows[i].word = static_cast<std::int32_t>(entry.firstWord + kEntryTextItem);
      shows[i].slot = widths ? jtqEntryText::kept(textWidth(entry.items[kEntryTextItem])) : 0;
    }
    // Words between the text and the "#cend".
    std::int32_t swallowed = -1;
    for (std::int32_t k = 2; k + 2 < entry.count && swallowed < 0; ++k) {
      if (entry.items[static_cast<std::size_t>(k)] == script.alignClose &&
          entry.items[static_cast<std::size_t>(k) + 1] == script.catOpen) {
        swallowed = k;
      }
    }
    if (swallowed >= 0 && wanted(jtqFindingId::AendForCend)) {
      const std::int64_t at = entry.firstWord + swallowed;
      jtqPendingFinding aend =
          finding(jtqFindingId::AendForCend, scriptWord(at),
                  findingText(jtqFindingId::AendForCend,
                              {load.opening(at + 1), load.opening(entry.firstWord)}));
      aend.fix.push_back({scriptWord(at), script.catClose});
      out.whole.push_back(std::move(aend));
    } else if (swallowed < 0 && entry.count > 4 && wanted(jtqFindingId::MultiWordText)) {
      jtqPendingFinding words =
          finding(jtqFindingId::MultiWordText, scriptWord(entry.firstWord + 3),
                  findingText(jtqFindingId::MultiWordText,
                              {std::to_string(entry.count - 3),
                               quotedWord(entry.items[kEntryTextItem])}));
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
      out.whole.push_back(std::move(words));
    }
  }
  if (!keepLists) forecast.shownAs = std::vector<std::int64_t>();
  if (!texts) return;
  const bool opens = header.count > kOpeningItem;
  const std::string& openingText = opens ? header.items[kOpeningItem] : kNullText;
  const jtqShownText opening{forecast.start.hour,
                             forecast.start.minute,
                             -1,
                             opens ? static_cast<std::int32_t>(header.firstWord + kOpeningItem) : -1,
                             widths ? textWidth(openingText) : 0,
                             0};
  shownTextWarnings(forecast, shows, opening, openingText, schedule, ignored, out, keepLists);
}

// The warnings of findPlaybackWarnings, the entries' own only for those
// that `forecast` foresees, up to but not including entry `lastEntry`.
// The forecast's lists are kept when `keepLists`.
void playbackWarnings(const jtqLoadView& load, jtqPlaybackForecast& forecast,
                      std::size_t lastEntry, const jtqFindingSet& ignored,
                      jtqPendingFindings& out, bool keepLists) {
  headerItemCountWarnings(load, out.whole);
  if (const jtqCategory* header = headerWarnings(load, forecast, out)) {
    entryWarnings(load, forecast, *header, ignored, lastEntry, out, keepLists);
  }
  const jtqScript& script = load.script;
  if (script.cursor >= 0 && script.cursor < script.tokenCount &&
      !ignored.has(jtqFindingId::IgnoredWords)) {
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
      // A keyword written amiss there is an error of its own
      // (keyword_mistakes), whose note this then becomes.
      ignored.notes.push_back(
          {scriptWord(taken),
           findingText(jtqFindingId::NoteTakenForAend,
                       {quotedWord(load.word(taken)), quotedWord(alignment.name)})});
    }
    out.whole.push_back(std::move(ignored));
  }
}

}  // namespace

void findPlaybackWarnings(const jtqLoadView& load, jtqPendingFindings& out,
                          const jtqFindingSet& ignored, jtqPlaybackForecast* kept) {
  // The entries written in turn are read only for the warnings about what
  // is written at row 2, column 7; their list with the minutes' steps only
  // by a caller that keeps the forecast.
  const bool listWritten =
      !ignored.has(jtqFindingId::HiddenEntry) || !ignored.has(jtqFindingId::WideText);
  jtqPlaybackForecast forecast =
      forecastPlayback(load.script, load.mode, kept != nullptr, listWritten);
  playbackWarnings(load, forecast, jtqScheduleEntries::countOf(load.script, load.mode), ignored,
                   out, kept != nullptr);
  if (kept != nullptr) {
    forecast.written = std::vector<jtqPlaybackForecast::Written>();
    *kept = std::move(forecast);
  }
}

void findPlaybackWarningsOf(const jtqLoadView& load, std::size_t firstEntry,
                            std::size_t lastEntry, jtqPendingFindings& out,
                            const jtqFindingSet& ignored) {
  jtqFindingSet without = ignored;
  without.add(jtqFindingId::HiddenEntry);
  without.add(jtqFindingId::WideText);
  jtqPlaybackForecast forecast = forecastEntries(load.script, load.mode, firstEntry, lastEntry);
  playbackWarnings(load, forecast, forecast.firstEntry + forecast.shownAs.size(), without, out,
                   false);
}
