/*
 * Reads a time text's hour at 0 and minute at 3.
 */
#include "app/schedule_time.h"

bool jtqTime::parse(const std::string& text) {
  // A shorter text leaves both fields unchanged.
  if (text.size() < kTimeTextLength) return false;
  hour = timePairValue(text, 0);
  minute = timePairValue(text, 3);
  return true;
}
