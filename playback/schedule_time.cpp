/*
 * Decodes the hour and minute pairs of a time text by position; parse and timeTextMatches check
 * the length first because timePairValue indexes unchecked.
 */
#include "playback/schedule_time.h"

std::int32_t timePairValue(const std::string& text, std::size_t position) {
  // The cast fixes the result where plain char is unsigned: byte 0xff always gives -1 - 48 = -49.
  const auto digit = [](char c) { return static_cast<std::int32_t>(static_cast<signed char>(c)) - 48; };
  return digit(text[position]) * 10 + digit(text[position + 1]);
}

bool jtqTime::parse(const std::string& text) {
  if (text.size() < kTimeTextLength) return false;
  hour = timePairValue(text, 0);
  minute = timePairValue(text, 3);
  return true;
}

bool timeTextMatches(const std::string& text, std::int32_t hour, std::int32_t minute) {
  if (text.size() < 2 || timePairValue(text, 0) != hour) return false;
  return text.size() >= kTimeTextLength && timePairValue(text, 3) == minute;
}
