#ifndef JTQ_PLAYBACK_SCHEDULE_TIME_H_
#define JTQ_PLAYBACK_SCHEDULE_TIME_H_

#include <cstdint>
#include <string>

// Characters of a complete time text, "hh:mm".
constexpr std::size_t kTimeTextLength = 5;

// The number that the two characters of `text` at `position` and
// `position` + 1 stand for: (c0 - '0') * 10 + (c1 - '0'), each character
// taken as a signed 8-bit value and never checked to be a digit. The text
// must hold both characters.
std::int32_t timePairValue(const std::string& text, std::size_t position);

// A time of day as a script writes it, such as 08:30: an hour and a minute.
// No range is enforced.
struct jtqTime {
  std::int32_t hour = 0;
  std::int32_t minute = 0;

  // Sets `hour` from characters 0 and 1 and `minute` from characters 3 and 4
  // of `text`; character 2 is never examined, so 08h30 reads as 08:30.
  // Returns false, changing nothing, when the text is shorter than five
  // characters and so holds no time.
  bool parse(const std::string& text);
};

// True when the time text `text` of an entry stands for `hour`:`minute`.
// The minute pair is read only when the hours are equal; a text too short
// for the characters that must be read does not match.
bool timeTextMatches(const std::string& text, std::int32_t hour, std::int32_t minute);

#endif  // JTQ_PLAYBACK_SCHEDULE_TIME_H_
