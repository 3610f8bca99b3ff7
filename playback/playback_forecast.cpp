#include "playback/playback_forecast.h"

#include <algorithm>
#include <unordered_map>

#include "mode/grouping_kind.h"
#include "mode/mode.h"
#include "playback/playback.h"
#include "playback/playback_clock.h"
#include "script/grouping_place.h"
#include "script/script.h"

namespace {

// The header category's items that hold the start and the end time.
constexpr std::int32_t kStartTimeItem = 3;
constexpr std::int32_t kEndTimeItem = 4;

// The header's items 3 and 4, the start and end times, as playSchedule
// parses what queryItem(mode, 0, n) gives: a failed query gives "null",
// which holds no time.
bool headerTimes(const jtqScript& script, const jtqMode& mode, jtqTime& start, jtqTime& end) {
  if (mode.kindCount < 1) return false;
  const jtqGroupingPlace first = groupingPlace(mode, 0);
  if (first.kind != Category) return false;
  const jtqCategory& header = script.categories[static_cast<std::size_t>(first.record)];
  const std::string* startText = categoryItem(header, kStartTimeItem);
  const std::string* endText = categoryItem(header, kEndTimeItem);
  // Both are parsed, as playSchedule parses both.
  const bool startKnown = startText != nullptr && start.parse(*startText);
  const bool endKnown = endText != nullptr && end.parse(*endText);
  return startKnown && endKnown;
}

std::int64_t clockKey(std::int32_t hour, std::int32_t minute) {
  return static_cast<std::int64_t>(hour) * (std::int64_t{1} << 32) + static_cast<std::uint32_t>(minute);
}

}  // namespace

std::string jtqPlaybackForecast::span() const {
  const std::string from = "the clock runs from " + clockText(start.hour, start.minute);
  return ends ? from + " until " + clockText(end.hour, end.minute) : from + " without end";
}

jtqPlaybackForecast forecastPlayback(const jtqScript& script, const jtqMode& mode) {
  jtqPlaybackForecast forecast;
  forecast.shownAs.assign(jtqScheduleEntries::countOf(script, mode), -1);
  forecast.timesKnown = headerTimes(script, mode, forecast.start, forecast.end);
  if (!forecast.timesKnown) return forecast;
  if (!forecast.clockRuns()) {
    forecast.ends = true;
    return forecast;
  }
  // Only a clock that runs reads the entries.
  const jtqScheduleEntries entries(script, mode);

  // The entries by the time they are shown at, each list in entry order;
  // the latest of those times and the end, and their greatest minute. The
  // clock never shows a value it has passed, and once its minute is past 59
  // its hour stays: past the latest time, or with a minute past 59 and past
  // every minute asked for, nothing more can happen.
  std::unordered_map<std::int64_t, std::vector<std::size_t>> byTime;
  jtqTime last = forecast.end;
  std::int32_t lastMinute = std::max(59, forecast.end.minute);
  std::size_t timed = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    jtqTime time;
    if (!entries.timeOf(i, time)) continue;
    ++timed;
    byTime[clockKey(time.hour, time.minute)].push_back(i);
    if (clockBefore(last.hour, last.minute, time.hour, time.minute)) last = time;
    lastMinute = std::max(lastMinute, time.minute);
  }
  // Only an entry with a time is ever written: room for all of them at
  // once, rather than a list copied each time it grows.
  forecast.shown.reserve(timed);

  std::int32_t hour = forecast.start.hour;
  std::int32_t minute = forecast.start.minute;
  for (std::int32_t step = 0;; ++step) {
    if (hour == forecast.end.hour && minute == forecast.end.minute) {
      forecast.ends = true;
      break;
    }
    if (clockBefore(last.hour, last.minute, hour, minute) || minute > lastMinute) break;
    const auto candidates = byTime.find(clockKey(hour, minute));
    if (candidates != byTime.end()) {
      for (const std::size_t i : candidates->second) {
        if (!entries.shows(i, hour, minute)) continue;
        forecast.shownAs[i] = static_cast<std::int64_t>(forecast.shown.size());
        forecast.shown.push_back({static_cast<std::uint32_t>(i), hour, minute, step});
      }
    }
    advanceClock(hour, minute);
  }
  return forecast;
}
