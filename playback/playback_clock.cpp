#include "playback/playback_clock.h"

#include <charconv>

namespace {

// One part of a clock's text: a leading "0" from 0 to 9, the number as it
// is otherwise.
void appendPart(std::string& out, std::int32_t value) {
  if (value >= 0 && value <= 9) out += '0';
  char digits[16];
  const auto made = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<std::size_t>(made.ptr - digits));
}

}  // namespace

std::string clockText(std::int32_t hour, std::int32_t minute) {
  std::string text;
  appendClockText(text, hour, minute);
  return text;
}

void appendClockText(std::string& out, std::int32_t hour, std::int32_t minute) {
  appendPart(out, hour);
  out += ':';
  appendPart(out, minute);
}

void advanceClock(std::int32_t& hour, std::int32_t& minute) {
  ++minute;
  if (minute == 60) {
    minute = 0;
    ++hour;
  }
}
