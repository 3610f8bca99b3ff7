#include "playback/playback_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct StepsCase {
  const char* label;
  jtqTime start;
  std::int32_t hour;
  std::int32_t minute;
  std::optional<std::int64_t> steps;
};

const StepsCase kStepsCases[] = {
    {"the start itself", {8, 0}, 8, 0, 0},
    {"later in the start's hour", {8, 0}, 8, 59, 59},
    {"the next hour wraps at 60", {8, 58}, 9, 0, 2},
    {"hours later", {8, 30}, 10, 15, 30 + 60 + 15},
    {"before the start", {8, 30}, 8, 29, std::nullopt},
    {"an earlier hour", {8, 30}, 7, 45, std::nullopt},
    {"a minute the clock never shows", {8, 30}, 9, 60, std::nullopt},
    {"a start past 59 never wraps", {8, 75}, 8, 80, 5},
    {"nor reaches the next hour", {8, 75}, 9, 0, std::nullopt},
};

TEST(PlaybackClockTest, StepsToAValue) {
  for (const StepsCase& c : kStepsCases) {
    const jtqClockRun clock{c.start, {0, 0}};
    EXPECT_EQ(clock.stepsTo(c.hour, c.minute), c.steps) << c.label;
    EXPECT_EQ(clock.everShows(c.hour, c.minute), c.steps.has_value()) << c.label;
  }
}

TEST(PlaybackClockTest, DrawsUpToItsEnd) {
  const jtqClockRun clock{{8, 0}, {8, 5}};
  EXPECT_TRUE(clock.ends());
  EXPECT_TRUE(clock.draws(8, 4));
  EXPECT_FALSE(clock.draws(8, 5));
  EXPECT_EQ(clock.span(), "the clock runs from 08:00 until 08:05");

  const jtqClockRun endless{{8, 0}, {7, 0}};
  EXPECT_FALSE(endless.ends());
  EXPECT_TRUE(endless.draws(30, 0));
  EXPECT_EQ(endless.span(), "the clock runs from 08:00 without end");

  const jtqClockRun still{{8, 0}, {8, 0}};
  EXPECT_TRUE(still.runsNoMinute());
  EXPECT_FALSE(still.draws(8, 0));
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
  for (const Case& c : cases) EXPECT_EQ(clockText(c.hour, c.minute), c.text);
}

}  // namespace
