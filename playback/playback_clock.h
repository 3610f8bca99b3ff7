#ifndef JTQ_PLAYBACK_PLAYBACK_CLOCK_H_
#define JTQ_PLAYBACK_PLAYBACK_CLOCK_H_

#include <cstdint>
#include <optional>
#include <string>

#include "playback/schedule_time.h"

// A clock value as playback draws it: "08:05", "10:09", "-79:672".
std::string clockText(std::int32_t hour, std::int32_t minute);

// The clock of a playback, as it runs: from `start`, a minute at a time,
// the minute wrapping only when it becomes exactly 60 and the hour never;
// it stops, undrawn, at the first value equal to `end`.
struct jtqClockRun {
  jtqTime start;
  jtqTime end;

  // How many minutes after `start` the endless clock shows hour:minute, or
  // none when it never does. It shows its values in increasing order of
  // hour, then minute.
  std::optional<std::int64_t> stepsTo(std::int32_t hour, std::int32_t minute) const;
  // Whether the endless clock from `start` ever shows hour:minute.
  bool everShows(std::int32_t hour, std::int32_t minute) const {
    return stepsTo(hour, minute).has_value();
  }
  bool runsNoMinute() const { return start.hour == end.hour && start.minute == end.minute; }
  bool ends() const { return runsNoMinute() || everShows(end.hour, end.minute); }
  // Whether playback draws hour:minute before it stops.
  bool draws(std::int32_t hour, std::int32_t minute) const;
  // "the clock runs from 08:00 until 08:05", or "... from 08:00 without end".
  std::string span() const;
};

#endif  // JTQ_PLAYBACK_PLAYBACK_CLOCK_H_
