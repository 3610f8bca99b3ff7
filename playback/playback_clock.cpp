/*
 * Puts a clock value into text and steps it by one minute.
 */
#include "playback/playback_clock.h"

std::string clockText(std::int32_t hour, std::int32_t minute) {
  const auto part = [](std::int32_t value) {
    // A negative value gets no zero: "-5".
    return (value >= 0 && value <= 9 ? "0" : "") + std::to_string(value);
  };
  return part(hour) + ":" + part(minute);
}

void advanceClock(std::int32_t& hour, std::int32_t& minute) {
  ++minute;
  if (minute == 60) {
    minute = 0;
    ++hour;
  }
}
