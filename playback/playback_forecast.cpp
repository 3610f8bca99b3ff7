#include "playback/playback_forecast.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mode/grouping_kind.h"
#include "mode/mode.h"
#include "playback/playback.h"
#include "playback/playback_clock.h"
#include "playback/schedule_items.h"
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

// An entry with a time: the time as one number that orders as clockBefore
// orders times (the hour in the high half, the minute in the low, each
// moved up by 2^15 so that a pair read from any two characters, from
// -1936 to 869, stays in its 16 bits), and the entry's index.
struct jtqTimedEntry {
  std::uint32_t key;
  std::uint32_t entry;
};

constexpr std::int32_t kKeyBias = 1 << 15;

std::uint32_t clockKey(std::int32_t hour, std::int32_t minute) {
  return static_cast<std::uint32_t>(hour + kKeyBias) << 16 |
         static_cast<std::uint32_t>(minute + kKeyBias);
}

// Puts `timed` in the order of `rank`, a number below `ranks` for each
// entry, those of one rank in the order they had: one count and one copy.
template <typename Rank>
void sortByRank(std::vector<jtqTimedEntry>& timed, std::size_t ranks, Rank rank) {
  std::vector<std::uint32_t> starts(ranks + 1, 0);
  for (const jtqTimedEntry& each : timed) ++starts[rank(each.key) + 1];
  for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
  std::vector<jtqTimedEntry> sorted(timed.size());
  for (const jtqTimedEntry& each : timed) sorted[starts[rank(each.key)]++] = each;
  timed.swap(sorted);
}

// Puts `timed`, in entry order, in the order of its keys, those of one key
// in entry order, by counting: in one pass when the hours and minutes that
// occur make few keys (a day's are 1440), else by the minute and then by
// the hour, each of a few thousand values at most.
void sortByTime(std::vector<jtqTimedEntry>& timed) {
  if (timed.size() < 2) return;
  std::uint32_t low = timed.front().key;
  std::uint32_t high = low;
  std::uint32_t lowMinute = low & 0xFFFFu;
  std::uint32_t highMinute = lowMinute;
  for (const jtqTimedEntry& each : timed) {
    low = std::min(low, each.key);
    high = std::max(high, each.key);
    lowMinute = std::min(lowMinute, each.key & 0xFFFFu);
    highMinute = std::max(highMinute, each.key & 0xFFFFu);
  }
  const std::size_t hours = (high >> 16) - (low >> 16) + 1;
  const std::size_t minutes = highMinute - lowMinute + 1;
  const std::uint32_t lowHour = low >> 16;
  if (hours * minutes <= std::max<std::size_t>(timed.size(), 1 << 16)) {
    sortByRank(timed, hours * minutes, [&](std::uint32_t key) {
      return ((key >> 16) - lowHour) * minutes + ((key & 0xFFFFu) - lowMinute);
    });
    return;
  }
  sortByRank(timed, minutes, [&](std::uint32_t key) { return (key & 0xFFFFu) - lowMinute; });
  sortByRank(timed, hours, [&](std::uint32_t key) { return (key >> 16) - lowHour; });
}

// Follows the clock of `forecast`, whose times are known and whose clock
// runs, from its start, writing the entries of `timed`, in the order of
// their times, as `shows` (entry, hour, minute) lets each be shown: each
// one's number in the order of writing to its place in `shownAs`, and,
// with `listShown`, the showing to `shown`. `last` and `lastMinute`: the
// latest time, and the greatest minute, of the end and of those entries;
// the walk ends with the clock, or when nothing more can be written.
template <typename Shows>
void followClock(jtqPlaybackForecast& forecast, const std::vector<jtqTimedEntry>& timed,
                 jtqTime last, std::int32_t lastMinute, bool listShown, Shows shows) {
  std::int64_t written = 0;
  // The clock's values come in the order of clockBefore, so the entries
  // in the order of their times are met in turn, each once: those of a
  // value that the clock has passed are never shown. The clock never
  // shows a value it has passed, and once its minute is past 59 its hour
  // stays: past the latest time, or with a minute past 59 and past every
  // minute asked for, nothing more can happen.
  std::size_t next = 0;
  std::int32_t hour = forecast.start.hour;
  std::int32_t minute = forecast.start.minute;
  for (std::int32_t step = 0;; ++step) {
    if (hour == forecast.end.hour && minute == forecast.end.minute) {
      forecast.ends = true;
      break;
    }
    if (clockBefore(last.hour, last.minute, hour, minute) || minute > lastMinute) break;
    const std::uint32_t now = clockKey(hour, minute);
    for (; next < timed.size() && timed[next].key <= now; ++next) {
      const std::uint32_t i = timed[next].entry;
      if (timed[next].key != now || !shows(i, hour, minute)) continue;
      forecast.shownAs[i - forecast.firstEntry] = written++;
      if (listShown) forecast.shown.push_back({i, hour, minute, step});
    }
    advanceClock(hour, minute);
  }
}

// Adds the entry `entry` at `time` to `timed`, and its time to the latest
// time `last` and the greatest minute `lastMinute`.
void addTimed(std::vector<jtqTimedEntry>& timed, std::size_t entry, jtqTime time, jtqTime& last,
              std::int32_t& lastMinute) {
  timed.push_back({clockKey(time.hour, time.minute), static_cast<std::uint32_t>(entry)});
  if (clockBefore(last.hour, last.minute, time.hour, time.minute)) last = time;
  lastMinute = std::max(lastMinute, time.minute);
}

}  // namespace

std::string jtqPlaybackForecast::span() const {
  const std::string from = "the clock runs from " + clockText(start.hour, start.minute);
  return ends ? from + " until " + clockText(end.hour, end.minute) : from + " without end";
}

jtqPlaybackForecast forecastPlayback(const jtqScript& script, const jtqMode& mode,
                                     bool listShown) {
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

  // The entries with a time, then put in the order of their times; the
  // latest of those times and the end, and their greatest minute.
  std::vector<jtqTimedEntry> timed;
  timed.reserve(entries.size());
  jtqTime last = forecast.end;
  std::int32_t lastMinute = std::max(59, forecast.end.minute);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    jtqTime time;
    if (entries.timeOf(i, time)) addTimed(timed, i, time, last, lastMinute);
  }
  sortByTime(timed);
  // Only an entry with a time is ever written: room for all of them at
  // once, rather than a list copied each time it grows.
  if (listShown) forecast.shown.reserve(timed.size());
  followClock(forecast, timed, last, lastMinute, listShown,
              [&](std::size_t i, std::int32_t hour, std::int32_t minute) {
                return entries.shows(i, hour, minute);
              });
  return forecast;
}

jtqPlaybackForecast forecastEntries(const jtqScript& script, const jtqMode& mode,
                                    std::size_t first, std::size_t last) {
  jtqPlaybackForecast forecast;
  const std::size_t tested = jtqScheduleEntries::countOf(script, mode);
  first = std::min(first, tested);
  last = std::min(std::max(last, first), tested);
  forecast.firstEntry = first;
  forecast.shownAs.assign(last - first, -1);
  forecast.timesKnown = headerTimes(script, mode, forecast.start, forecast.end);
  if (!forecast.timesKnown) return forecast;
  if (!forecast.clockRuns()) {
    forecast.ends = true;
    return forecast;
  }
  // Each entry's time as jtqScheduleEntries reads it: none without a
  // schedule alignment, whose queries fail; else its item 1, when it has
  // one, parsed, each pair kept in 16 bits.
  const jtqScheduleLookup lookup = findSchedule(mode);
  std::vector<jtqTimedEntry> timed;
  jtqTime latest = forecast.end;
  std::int32_t lastMinute = std::max(59, forecast.end.minute);
  if (lookup.record >= 0) {
    const jtqAlignment& schedule = script.alignments[static_cast<std::size_t>(lookup.record)];
    for (std::size_t i = first; i < last; ++i) {
      const std::string* text = categoryItem(schedule.categories[i], kEntryTimeItem);
      jtqTime parsed;
      if (text == nullptr || !parsed.parse(*text)) continue;
      jtqTime time;
      time.hour = static_cast<std::int16_t>(parsed.hour);
      time.minute = static_cast<std::int16_t>(parsed.minute);
      addTimed(timed, i, time, latest, lastMinute);
    }
  }
  sortByTime(timed);
  // An entry in `timed` holds a time of its key, so the minute of its key
  // shows it.
  followClock(forecast, timed, latest, lastMinute, false,
              [](std::size_t, std::int32_t, std::int32_t) { return true; });
  return forecast;
}
