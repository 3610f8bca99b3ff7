#include "playback/playback_forecast.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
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

// An entry with a time: the time as one number (jtqPlaybackForecast::keyOf),
// and the entry's index.
using jtqTimedEntry = jtqPlaybackForecast::Written;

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

// The entries that `each` gives, put in the order of their keys, those of
// one key in entry order. `each(f)` calls f(entry, key) for every entry with
// a time, in entry order, the same each time. By counting: when the hours
// and minutes that occur make few keys (a day's are 1440), in one pass that
// places each entry where it goes as `each` gives it, so that no list in
// entry order is made; else from such a list, by the minute and then by the
// hour, each of a few thousand values at most. `high` and `highMinute`:
// the greatest key and the greatest minute, when there are entries.
template <typename Each>
std::vector<jtqTimedEntry> sortedByTime(Each each, std::uint32_t& high,
                                        std::int32_t& highMinute) {
  std::size_t count = 0;
  std::uint32_t low = 0xFFFFFFFFu;
  high = 0;
  std::uint32_t lowMinute = 0xFFFFu;
  std::uint32_t topMinute = 0;
  each([&](std::uint32_t, std::uint32_t key) {
    ++count;
    low = std::min(low, key);
    high = std::max(high, key);
    lowMinute = std::min(lowMinute, key & 0xFFFFu);
    topMinute = std::max(topMinute, key & 0xFFFFu);
  });
  std::vector<jtqTimedEntry> sorted;
  if (count == 0) return sorted;
  highMinute = jtqPlaybackForecast::minuteOf(topMinute);
  const std::size_t hours = (high >> 16) - (low >> 16) + 1;
  const std::size_t minutes = topMinute - lowMinute + 1;
  const std::uint32_t lowHour = low >> 16;
  if (hours * minutes <= std::max<std::size_t>(count, 1 << 16)) {
    const auto rank = [&](std::uint32_t key) {
      return ((key >> 16) - lowHour) * minutes + ((key & 0xFFFFu) - lowMinute);
    };
    std::vector<std::uint32_t> starts(hours * minutes + 1, 0);
    each([&](std::uint32_t, std::uint32_t key) { ++starts[rank(key) + 1]; });
    for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
    sorted.resize(count);
    each([&](std::uint32_t entry, std::uint32_t key) { sorted[starts[rank(key)]++] = {key, entry}; });
    return sorted;
  }
  sorted.reserve(count);
  each([&](std::uint32_t entry, std::uint32_t key) { sorted.push_back({key, entry}); });
  sortByRank(sorted, minutes, [&](std::uint32_t key) { return (key & 0xFFFFu) - lowMinute; });
  sortByRank(sorted, hours, [&](std::uint32_t key) { return (key >> 16) - lowHour; });
  return sorted;
}

// The latest of `time` and the time of the key `high`.
jtqTime latestOf(jtqTime time, std::uint32_t high) {
  const std::int32_t hour = jtqPlaybackForecast::hourOf(high);
  const std::int32_t minute = jtqPlaybackForecast::minuteOf(high);
  if (clockBefore(time.hour, time.minute, hour, minute)) {
    time.hour = hour;
    time.minute = minute;
  }
  return time;
}

// Follows the clock of `forecast`, whose times are known and whose clock
// runs, from its start, writing the entries of `timed`, in the order of
// their times, each at the minute of its time: each one's number in the
// order of writing to its place in `shownAs` when it has places, and,
// with `listShown`, the
// showing to `shown`. `last` and `lastMinute`: the latest time, and the
// greatest minute, of the end and of those entries; the walk ends with the
// clock, or when nothing more can be written. Leaves in `timed` the
// entries written, in the order of writing.
void followClock(jtqPlaybackForecast& forecast, std::vector<jtqTimedEntry>& timed, jtqTime last,
                 std::int32_t lastMinute, bool listShown) {
  std::size_t written = 0;
  const bool numbered = !forecast.shownAs.empty();
  // The clock's values come in the order of clockBefore, so the entries
  // in the order of their times are met in turn, each once: those of a
  // value that the clock has passed are never shown. The clock never
  // shows a value it has passed, and once its minute is past 59 its hour
  // stays: past the latest time, or with a minute past 59 and past every
  // minute asked for, nothing more can happen. Each value it asks about
  // lies between the start and the latest time, its minute at most the
  // greatest, so each has a key.
  std::size_t next = 0;
  std::int32_t hour = forecast.start.hour;
  std::int32_t minute = forecast.start.minute;
  for (std::int32_t step = 0;; ++step) {
    if (hour == forecast.end.hour && minute == forecast.end.minute) {
      forecast.ends = true;
      break;
    }
    if (clockBefore(last.hour, last.minute, hour, minute) || minute > lastMinute) break;
    const std::uint32_t now = jtqPlaybackForecast::keyOf(hour, minute);
    for (; next < timed.size() && timed[next].key <= now; ++next) {
      if (timed[next].key != now) continue;
      const std::uint32_t i = timed[next].entry;
      if (numbered) forecast.shownAs[i - forecast.firstEntry] = static_cast<std::int64_t>(written);
      if (listShown) forecast.shown.push_back({i, hour, minute, step});
      timed[written++] = timed[next];
    }
    advanceClock(hour, minute);
  }
  timed.resize(written);
}

}  // namespace

std::string jtqPlaybackForecast::span() const {
  const std::string from = "the clock runs from " + clockText(start.hour, start.minute);
  return ends ? from + " until " + clockText(end.hour, end.minute) : from + " without end";
}

jtqPlaybackForecast forecastPlayback(const jtqScript& script, const jtqMode& mode,
                                     bool listShown, bool listWritten) {
  jtqPlaybackForecast forecast;
  if (listShown || !listWritten) {
    forecast.shownAs.assign(jtqScheduleEntries::countOf(script, mode), -1);
  }
  forecast.timesKnown = headerTimes(script, mode, forecast.start, forecast.end);
  if (!forecast.timesKnown) return forecast;
  if (!forecast.clockRuns()) {
    forecast.ends = true;
    return forecast;
  }
  // The entries with a time, put in the order of their times; the latest
  // of those times and the end, and their greatest minute.
  std::vector<jtqTimedEntry> timed;
  std::uint32_t high = 0;
  std::int32_t highMinute = 0;
  {
    // Only a clock that runs reads the entries, and only here.
    const jtqScheduleEntries entries(script, mode);
    timed = sortedByTime(
        [&](auto take) {
          for (std::size_t i = 0; i < entries.size(); ++i) {
            jtqTime time;
            if (!entries.timeOf(i, time)) continue;
            take(static_cast<std::uint32_t>(i), jtqPlaybackForecast::keyOf(time.hour, time.minute));
          }
        },
        high, highMinute);
  }
  const jtqTime last = timed.empty() ? forecast.end : latestOf(forecast.end, high);
  const std::int32_t lastMinute =
      std::max({59, forecast.end.minute, timed.empty() ? 0 : highMinute});
  // Only an entry with a time is ever written: room for all of them at
  // once, rather than a list copied each time it grows. The minute of an
  // entry's time is one that shows it (jtqScheduleEntries::shows), so the
  // walk writes each entry at the minute of its key.
  if (listShown) forecast.shown.reserve(timed.size());
  followClock(forecast, timed, last, lastMinute, listShown);
  if (listWritten) forecast.written = std::move(timed);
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
  std::vector<jtqTimedEntry> listed;
  if (lookup.record >= 0) {
    const jtqAlignment& schedule = script.alignments[static_cast<std::size_t>(lookup.record)];
    for (std::size_t i = first; i < last; ++i) {
      const std::string* text = categoryItem(schedule.categories[i], kEntryTimeItem);
      jtqTime parsed;
      if (text == nullptr || !parsed.parse(*text)) continue;
      listed.push_back({jtqPlaybackForecast::keyOf(static_cast<std::int16_t>(parsed.hour),
                                                   static_cast<std::int16_t>(parsed.minute)),
                        static_cast<std::uint32_t>(i)});
    }
  }
  std::uint32_t high = 0;
  std::int32_t highMinute = 0;
  std::vector<jtqTimedEntry> timed = sortedByTime(
      [&](auto take) {
        for (const jtqTimedEntry& each : listed) take(each.entry, each.key);
      },
      high, highMinute);
  listed = std::vector<jtqTimedEntry>();
  const jtqTime latest = timed.empty() ? forecast.end : latestOf(forecast.end, high);
  const std::int32_t lastMinute =
      std::max({59, forecast.end.minute, timed.empty() ? 0 : highMinute});
  followClock(forecast, timed, latest, lastMinute, false);
  return forecast;
}
