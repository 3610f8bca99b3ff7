#ifndef JTQ_PLAYBACK_PLAYBACK_CLOCK_H_
#define JTQ_PLAYBACK_PLAYBACK_CLOCK_H_

#include <cstdint>
#include <string>

// A clock value as playback draws it: hour, ":", minute, each with a
// leading "0" from 0 to 9 and as it is otherwise: "08:05", "10:09",
// "-79:672".
std::string clockText(std::int32_t hour, std::int32_t minute);

// The same appended to `out`, with no string of its own: for a text such
// as a warning's, made where it goes.
void appendClockText(std::string& out, std::int32_t hour, std::int32_t minute);

// The clock's advance by one minute: the minute wraps into the hour only
// when it becomes exactly 60, and the hour never wraps (23:59 is followed
// by 24:00, 08:75 by 08:76). Each value it gives is later than the one
// before, hour first, then minute, so a clock that has passed a value
// never shows it.
void advanceClock(std::int32_t& hour, std::int32_t& minute);

// Whether the clock value h1:m1 comes before h2:m2 in the order in which
// advanceClock gives its values: by hour, then by minute.
inline bool clockBefore(std::int32_t h1, std::int32_t m1, std::int32_t h2, std::int32_t m2) {
  return h1 < h2 || (h1 == h2 && m1 < m2);
}

#endif  // JTQ_PLAYBACK_PLAYBACK_CLOCK_H_
