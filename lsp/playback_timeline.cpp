#include "lsp/playback_timeline.h"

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
    loaded = false;
  }
  jtqPlaybackTimeline timeline = timelineOf(script, mode, loaded);
  releaseLoad(script, mode);
  releaseTokens(script.tokens);
  return timeline;
}

jtqPlaybackTimeline timelineOf(const jtqScript& script, const jtqMode& mode, bool loaded) {
  jtqPlaybackTimeline timeline;
  timeline.loaded = loaded;
  for (const std::int32_t kind : mode.kinds) {
    timeline.kinds.push_back(kind == Alignment ? "align" : kind == Category ? "cat" : "?");
  }
  if (!loaded || mode.kindCount <= 0) return timeline;
  const jtqScheduleLookup lookup = findSchedule(mode);
  if (lookup.record < 0) return timeline;

  const jtqPlaybackForecast forecast = forecastPlayback(script, mode);
  const jtqGroupingPlace first = groupingPlace(mode, kHeaderModeIndex);
  const std::vector<jtqCategory>& entries =
      script.alignments[static_cast<std::size_t>(lookup.record)].categories;
  // Why nothing at all is shown, when that is so.
  std::string none;
  if (first.kind != Category) {
    none = "never shown: the first grouping is not the header category, so no clock runs";
  } else if (!forecast.timesKnown) {
    none = "never shown: the header's start or end time holds no time, so no clock runs";
  } else if (!forecast.clockRuns()) {
    none = "never shown: the end time equals the start time, so no clock runs";
  }
  const jtqTime& end = forecast.end;
  const std::string until =
      forecast.ends ? "until the clock stops at " + clockText(end.hour, end.minute)
                    : "until the run is stopped (the clock never reaches " +
                          clockText(end.hour, end.minute) + ")";
  const auto textOf = [&entries](std::size_t i) {
    const std::string* text = categoryItem(entries[i], kEntryTextItem);
    return text ? quoted(*text) : std::string("\"null\"");
  };

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const jtqCategory& entry = entries[i];
    std::string story;
    const std::int64_t k = i < forecast.shownAs.size() ? forecast.shownAs[i] : -1;
    if (!none.empty()) {
      story = none;
    } else if (k < 0) {
      const std::string* time = categoryItem(entry, kEntryTimeItem);
      if (time == nullptr || time->size() < kTimeTextLength) {
        story = "never shown: its time " + (time ? quoted(*time) : std::string("(none)")) +
                " holds no time (hh:mm)";
      } else {
        story = "never shown: " + forecast.span() + " and never shows " +
                clockText(timePairValue(*time, 0), timePairValue(*time, 3));
      }
    } else {
      // The entry written next replaces it: later in the same minute, or at
      // a later one.
      const auto index = static_cast<std::size_t>(k);
      const jtqPlaybackForecast::Showing& now = forecast.shown[index];
      const std::string at = clockText(now.hour, now.minute);
      if (index + 1 < forecast.shown.size()) {
        const jtqPlaybackForecast::Showing& next = forecast.shown[index + 1];
        story = next.step == now.step
                    ? "never seen: shown at " + at + " and replaced in the same minute by " +
                          textOf(next.entry)
                    : "shown at " + at + ", replaced at " + clockText(next.hour, next.minute) +
                          " by " + textOf(next.entry);
      } else {
        story = "shown at " + at + ", " + until;
      }
    }
    timeline.entries.push_back({entry.firstWord, entry.firstWord + entry.count - 1,
                                "entry " + textOf(i) + ": " + story});
  }
  return timeline;
}
