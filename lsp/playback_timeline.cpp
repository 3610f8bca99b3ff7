/*
 * Tells in words what becomes of each entry of a script's schedule when it is played: shown,
 * replaced, hidden or never reached. A load fills the script and the mode; from them the stories
 * object keeps the entries' word positions, and a forecast then supplies the showings and the
 * clock's end. The forecast has to be taken before a story is told. The words a story quotes are
 * fetched through a function the caller gives, so they must still be there at that time.
 */
#include "lsp/playback_timeline.h"

#include <algorithm>
#include <utility>

#include "errors/exception.h"
#include "errors/report_line.h"
#include "mode/grouping_kind.h"
#include "mode/mode.h"
#include "playback/playback.h"
#include "playback/playback_clock.h"
#include "playback/playback_forecast.h"
#include "playback/schedule_items.h"
#include "playback/schedule_time.h"
#include "script/grouping_place.h"
#include "script/load_pipeline.h"
#include "script/script.h"

namespace {

std::string quoted(const std::string& word) { return "\"" + word + "\""; }

// Inclusive: an entry of 3 words from word 12 ends at 14, and one of no words ends before it
// begins.
template <typename Entry>
std::int64_t lastWordOf(const Entry& entry) {
  return static_cast<std::int64_t>(entry.firstWord) + entry.count - 1;
}

}  // namespace

jtqPlaybackTimeline followPlayback(const jtqTextSource& scriptText,
                                   const jtqTextSource& modeSource) {
  jtqReportList reports;
  jtqScript script;
  jtqMode mode;
  script.source = scriptText;
  script.reports = &reports;
  mode.reports = &reports;
  bool loaded = false;
  try {
    loadScript(script, mode, modeSource);
    loaded = true;
  } catch (const jtqException&) {
    // A refused load is an outcome to tell, not an error to pass on: the timeline then has no
    // entries.
    loaded = false;
  }
  // Made before the releases below, because the stories read the script's tokens; the timeline
  // keeps strings of its own.
  jtqPlaybackTimeline timeline = timelineOf(script, mode, loaded);
  releaseLoad(script, mode);
  releaseTokens(script.tokens);
  return timeline;
}

jtqPlaybackStories::jtqPlaybackStories(const jtqScript& script, const jtqMode& mode, bool loaded)
    : jtqPlaybackStories(script, mode, loaded, ForecastToCome{}) {
  // Still false after the delegated constructor when the load failed, the mode has no kinds or no
  // schedule was found; there is nothing to forecast then.
  if (!forecastToCome) return;
  jtqPlaybackForecast made = forecastPlayback(script, mode);
  takeForecast(made);
}

// For a caller that makes the forecast itself and hands it to takeForecast before asking for a
// story.
jtqPlaybackStories jtqPlaybackStories::awaitingForecast(const jtqScript& script,
                                                        const jtqMode& mode, bool loaded) {
  return jtqPlaybackStories(script, mode, loaded, ForecastToCome{});
}

jtqPlaybackStories::jtqPlaybackStories(const jtqScript& script, const jtqMode& mode, bool loaded,
                                       ForecastToCome)
    : wasLoaded(loaded) {
  // Filled before the early returns, so the kinds are known even where there are no entries.
  for (const std::int32_t kind : mode.kinds) {
    kindWords.push_back(kind == Alignment ? "align" : kind == Category ? "cat" : "?");
  }
  if (!loaded || mode.kindCount <= 0) return;
  const jtqScheduleLookup lookup = findSchedule(mode);
  if (lookup.record < 0) return;

  forecastToCome = true;
  clockedHeader = groupingPlace(mode, kHeaderModeIndex).kind == Category;
  const std::vector<jtqCategory>& schedule =
      script.alignments[static_cast<std::size_t>(lookup.record)].categories;
  entries.reserve(schedule.size());
  for (const jtqCategory& entry : schedule) entries.push_back({entry.firstWord, entry.count});
}

void jtqPlaybackStories::takeForecast(jtqPlaybackForecast& given) {
  // A second forecast, or one for a script without a schedule, is ignored.
  if (!forecastToCome) return;
  forecastToCome = false;
  forecast = std::move(given);
  // The first reason that holds wins, and it then becomes the story of every entry, whatever the
  // forecast says of that entry.
  if (!clockedHeader) {
    none = "never shown: the first grouping is not the header category, so no clock runs";
  } else if (!forecast.timesKnown) {
    none = "never shown: the header's start or end time holds no time, so no clock runs";
  } else if (!forecast.clockRuns()) {
    none = "never shown: the end time equals the start time, so no clock runs";
  }
  const jtqTime& end = forecast.end;
  until = forecast.ends ? "until the clock stops at " + clockText(end.hour, end.minute)
                        : "until the run is stopped (the clock never reaches " +
                              clockText(end.hour, end.minute) + ")";
}

std::string jtqPlaybackStories::timeOf(std::size_t i, const jtqScriptWordText& word) const {
  const Entry& entry = entries[i];
  // An entry too short to hold the item gives an empty time rather than a word from beyond its
  // end.
  return kEntryTimeItem < entry.count ? word(entry.firstWord + kEntryTimeItem) : std::string();
}

std::string jtqPlaybackStories::textOf(std::size_t i, const jtqScriptWordText& word) const {
  const Entry& entry = entries[i];
  if (kEntryTextItem >= entry.count) return "\"null\"";
  return quoted(word(entry.firstWord + kEntryTextItem));
}

jtqEntryStory jtqPlaybackStories::story(std::size_t i, const jtqScriptWordText& word) const {
  const Entry& entry = entries[i];
  const bool hasTime = kEntryTimeItem < entry.count;
  const std::string time = timeOf(i, word);
  std::string story;
  // Index into the forecast's showings, or -1 for an entry that has none.
  const std::int64_t k = i < forecast.shownAs.size() ? forecast.shownAs[i] : -1;
  if (!none.empty()) {
    story = none;
  } else if (k < 0) {
    if (!hasTime || time.size() < kTimeTextLength) {
      story = "never shown: its time " + (hasTime ? quoted(time) : std::string("(none)")) +
              " holds no time (hh:mm)";
    } else {
      // Hour and minute start at characters 0 and 3, so "08:03" gives 8 and 3.
      story = "never shown: " + forecast.span() + " and never shows " +
              clockText(timePairValue(time, 0), timePairValue(time, 3));
    }
  } else {
    // The entry written next replaces it: later in the same minute, or at
    // a later one.
    const auto index = static_cast<std::size_t>(k);
    const jtqPlaybackForecast::Showing& now = forecast.shown[index];
    const std::string at = clockText(now.hour, now.minute);
    if (index + 1 < forecast.shown.size()) {
      const jtqPlaybackForecast::Showing& next = forecast.shown[index + 1];
      // Equal steps mean the same minute: with showings at 08:01, 08:01 and 08:03, the first is
      // never seen and the second is replaced at 08:03.
      story = next.step == now.step
                  ? "never seen: shown at " + at + " and replaced in the same minute by " +
                        textOf(next.entry, word)
                  : "shown at " + at + ", replaced at " + clockText(next.hour, next.minute) +
                        " by " + textOf(next.entry, word);
    } else {
      story = "shown at " + at + ", " + until;
    }
  }
  return {entry.firstWord, lastWordOf(entry), "entry " + textOf(i, word) + ": " + story};
}

// A binary search, so the entries must be in the order of their first words. With entries on words
// 5 to 7 and 10 to 12, word 11 gives 1, while word 8 falls in the gap and gives -1.
std::int64_t jtqPlaybackStories::entryAt(std::int64_t word) const {
  // The last entry that begins at or before the word.
  const auto next = std::upper_bound(entries.begin(), entries.end(), word,
                                     [](std::int64_t at, const Entry& e) { return at < e.firstWord; });
  if (next == entries.begin()) return -1;
  const auto index = static_cast<std::size_t>(next - entries.begin()) - 1;
  return word <= lastWordOf(entries[index]) ? static_cast<std::int64_t>(index) : -1;
}

jtqPlaybackTimeline timelineOf(const jtqScript& script, const jtqMode& mode, bool loaded) {
  const jtqPlaybackStories stories(script, mode, loaded);
  jtqPlaybackTimeline timeline;
  timeline.loaded = stories.loaded();
  timeline.kinds = stories.kinds();
  timeline.entries.reserve(stories.size());
  const jtqScriptWordText word = [&script](std::int64_t i) {
    return script.tokens[static_cast<std::size_t>(i)];
  };
  for (std::size_t i = 0; i < stories.size(); ++i) timeline.entries.push_back(stories.story(i, word));
  return timeline;
}
