#ifndef JTQ_PLAYBACK_PLAYBACK_FORECAST_H_
#define JTQ_PLAYBACK_PLAYBACK_FORECAST_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "playback/schedule_time.h"

class jtqScript;
class jtqMode;

// What playSchedule will do with a loaded script, foreseen without drawing
// or waiting: whether its clock runs, where it stops, and which entry texts
// it writes at row 2, column 7 at which minute. It is made with playback's
// own rules (the header's times as playSchedule parses them, advanceClock,
// and jtqScheduleEntries::shows for every minute), so playback shows
// exactly what it says.
struct jtqPlaybackForecast {
  // Both header times hold a time; without them no clock runs.
  bool timesKnown = false;
  jtqTime start;
  jtqTime end;
  // The clock reaches `end` and playback returns; false for a clock that
  // runs until the program is stopped.
  bool ends = false;

  // One entry written at row 2, column 7: the entry's index in the
  // schedule, the clock value it is written at, and how many minutes after
  // the start that is. Sixteen bytes, one an entry shown: an entry index
  // fits the load's 32-bit word count, and a step the clock's bounded walk.
  struct Showing {
    std::uint32_t entry;
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t step;
  };
  // Every entry written, in the order of writing: by minute, and in entry
  // order within a minute. Each entry is written at most once, since the
  // clock never shows a value twice.
  std::vector<Showing> shown;
  // For each entry that a minute tests, from entry `firstEntry` on, its
  // index in `shown` (and in `written`), or -1 when it is never written
  // (see forecastPlayback for when it is left empty).
  std::vector<std::int64_t> shownAs;
  std::size_t firstEntry = 0;

  // One entry written, in eight bytes: the clock value it is written at as
  // one number (keyOf), and the entry's index.
  struct Written {
    std::uint32_t key;
    std::uint32_t entry;
  };
  // The entries of `shown`, in the same order, without their steps: the
  // list that the forecast puts the entries in order of their times in,
  // kept rather than freed, for a reader that asks no more of each.
  std::vector<Written> written;
  // A clock value as one number that orders as clockBefore orders values:
  // the hour in the high half, the minute in the low, each moved up by
  // 2^15, so that the pair read from any two characters (-1936 to 869)
  // keeps its 16 bits. hourOf and minuteOf give the values back.
  static std::uint32_t keyOf(std::int32_t hour, std::int32_t minute) {
    return static_cast<std::uint32_t>(hour + kKeyBias) << 16 |
           static_cast<std::uint32_t>(minute + kKeyBias);
  }
  static std::int32_t hourOf(std::uint32_t key) {
    return static_cast<std::int32_t>(key >> 16) - kKeyBias;
  }
  static std::int32_t minuteOf(std::uint32_t key) {
    return static_cast<std::int32_t>(key & 0xFFFFu) - kKeyBias;
  }
  static constexpr std::int32_t kKeyBias = 1 << 15;

  // Whether the clock runs at least one minute.
  bool clockRuns() const { return timesKnown && !(start.hour == end.hour && start.minute == end.minute); }
  // "the clock runs from 08:00 until 08:05", or "... from 08:00 without end".
  std::string span() const;
};

// Foresees the playback of a loaded `script` under `mode`. Reads the
// header category and the schedule as playSchedule does, but queries
// nothing and writes nothing. The clock is followed minute by minute
// until it stops, or, when it never does, until it has passed every
// entry's time; its values are bounded by what two characters of a time
// text can say, so that is at most some 170 000 minutes. The entries are
// put in the order of their times once, by counting, so that each minute
// costs a comparison and the entries it shows: linear in the entries.
// Without `listShown`, `shown` is left empty, saving its room and its
// writing, while `shownAs` still holds each entry's index in the list that
// would have been: for a caller that asks only which entries are written.
// With `listWritten`, `written` is kept, which costs no room of its own
// (else it is left empty); and without `listShown` then, `shownAs` is left
// empty too: `written` says which entries are written, for a caller that
// reads them in that order.
jtqPlaybackForecast forecastPlayback(const jtqScript& script, const jtqMode& mode,
                                     bool listShown = true, bool listWritten = false);

// forecastPlayback without its lists, of the entries from `first` up to but
// not including `last` alone (of those a minute tests): `firstEntry` is
// `first`, and `shownAs` holds a number for each of them, 0 or more when
// playback writes it (its place among these entries in the order of
// writing) and -1 when it never does; the clock's fields are the whole
// forecast's. Whether an entry is written depends only on its own time and
// the header's clock, which alone say whether the clock reaches that time
// before its end, so each entry is written here exactly when it is in the
// whole forecast. Costs those entries and the clock's walk up to the
// latest of their times, for a caller that asks about a few entries.
jtqPlaybackForecast forecastEntries(const jtqScript& script, const jtqMode& mode,
                                    std::size_t first, std::size_t last);

#endif  // JTQ_PLAYBACK_PLAYBACK_FORECAST_H_
