/*
 * Checks the clock's arithmetic and its text form against tables of literal values, each loop
 * naming or showing the failing case. A value stepped by advanceClock is also put through
 * clockBefore, so the step and the order must agree. The two ways of making text are held to the
 * same expected strings.
 */
#include "playback/playback_clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlaybackClockTest, AdvancesOneMinuteWrappingOnlyAtExactlySixty) {
  struct Case {
    const char* what;
    std::int32_t hour, minute;
    std::int32_t nextHour, nextMinute;
  };
  // The minute is raised before it is compared with 60: 59 becomes 60 and wraps, while 60 becomes
  // 61 and counts on.
  const Case cases[] = {
      {"within the hour", 8, 0, 8, 1},
      {"the minute becomes 60", 8, 59, 9, 0},
      {"the hour never wraps", 23, 59, 24, 0},
      {"a minute past 59 counts on", 8, 75, 8, 76},
      {"so does one of exactly 60", 8, 60, 8, 61},
      {"a negative minute counts up to 0", 8, -1, 8, 0},
      {"a negative hour wraps like any", -3, 59, -2, 0},
  };
  for (const Case& c : cases) {
    // Copies, since advanceClock changes its arguments in place and the order checks below still
    // need the starting value.
    std::int32_t hour = c.hour;
    std::int32_t minute = c.minute;
    advanceClock(hour, minute);
    EXPECT_EQ(hour, c.nextHour) << c.what;
    EXPECT_EQ(minute, c.nextMinute) << c.what;
    // Each value comes after the one before.
    EXPECT_TRUE(clockBefore(c.hour, c.minute, hour, minute)) << c.what;
    // The order is strict: from 8:59 to 9:00 the minute falls, so the hour must decide first.
    EXPECT_FALSE(clockBefore(hour, minute, c.hour, c.minute)) << c.what;
  }
}

TEST(PlaybackClockTest, TextHasALeadingZeroOnlyFromZeroToNine) {
  struct Case {
    std::int32_t hour, minute;
    const char* text;
  };
  // Neither part is bounded or wrapped, and -1 gets no zero.
  const Case cases[] = {{8, 5, "08:05"}, {10, 9, "10:09"}, {0, 0, "00:00"},
                        {24, 60, "24:60"}, {-79, 672, "-79:672"}, {-1, 10, "-1:10"}};
  for (const Case& c : cases) EXPECT_EQ(clockText(c.hour, c.minute), c.text);
}

TEST(PlaybackClockTest, ClockTextAsPlaybackDrawsIt) {
  struct Case {
    std::int32_t hour;
    std::int32_t minute;
    const char* text;
  } cases[] = {
      {8, 5, "08:05"}, {0, 0, "00:00"},   {9, 10, "09:10"},      {10, 9, "10:09"},
      {24, 0, "24:00"}, {7, 60, "07:60"}, {-79, 672, "-79:672"}, {-1, -9, "-1:-9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clockText(c.hour, c.minute), c.text);
    // Appended, it leaves what was there before it.
    std::string appended = "at ";
    appendClockText(appended, c.hour, c.minute);
    // One side must be a std::string, as two character pointers cannot be added.
    EXPECT_EQ(appended, std::string("at ") + c.text);
  }
}

}  // namespace
