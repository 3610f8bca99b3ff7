#include "playback/playback_clock.h"

namespace {

bool before(std::int32_t h1, std::int32_t m1, std::int32_t h2, std::int32_t m2) {
  return h1 < h2 || (h1 == h2 && m1 < m2);
}

}  // namespace

std::optional<std::int64_t> jtqClockRun::stepsTo(std::int32_t hour, std::int32_t minute) const {
  const std::int64_t h0 = start.hour;
  const std::int64_t m0 = start.minute;
  if (m0 >= 60) {
    if (hour == h0 && minute >= m0) return minute - m0;
    return std::nullopt;
  }
  if (hour == h0 && minute >= m0 && minute <= 59) return minute - m0;
  if (hour > h0 && minute >= 0 && minute <= 59) return (60 - m0) + (hour - h0 - 1) * 60 + minute;
  return std::nullopt;
}

bool jtqClockRun::draws(std::int32_t hour, std::int32_t minute) const {
  if (runsNoMinute() || !everShows(hour, minute)) return false;
  return !ends() || before(hour, minute, end.hour, end.minute);
}

std::string clockText(std::int32_t hour, std::int32_t minute) {
  const auto part = [](std::int32_t value) {
    return (value >= 0 && value <= 9 ? "0" : "") + std::to_string(value);
  };
  return part(hour) + ":" + part(minute);
}

std::string jtqClockRun::span() const {
  if (!ends()) return "the clock runs from " + clockText(start.hour, start.minute) + " without end";
  return "the clock runs from " + clockText(start.hour, start.minute) + " until " +
         clockText(end.hour, end.minute);
}
