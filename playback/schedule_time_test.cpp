/*
 * Pins down how time texts are decoded, including malformed ones. Two tables drive parse and
 * timeTextMatches row by row, and timePairValue is then called directly at chosen positions.
 * Expected values for non-digits are worked out from character codes, so the tables fix the
 * unchecked arithmetic as well as ordinary times.
 */
#include "playback/schedule_time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
  const char* label;
  std::string text;
  bool parsed;
  std::int32_t hour;
  std::int32_t minute;
};

// Times that hold no time leave the fields as they were: 7 and 7 here.
const ParseCase kParseCases[] = {
    {"plain", "08:30", true, 8, 30},
    {"midnight", "00:00", true, 0, 0},
    {"last minute", "23:59", true, 23, 59},
    {"separator never examined", "08h30", true, 8, 30},
    {"separator may be a digit", "08030", true, 8, 30},
    {"no range enforced", "99:99", true, 99, 99},
    {"letters count as their value minus 48", "ab:cd", true, 49 * 10 + 50, 51 * 10 + 52},
    {"below the digits", "0/:/0", true, -1, -10},
    {"characters past the fifth ignored", "08:30:15", true, 8, 30},
    {"byte 0xff is -1", "\xff" "0:0\xff", true, -49 * 10, -49},
    {"byte 0x80 is -128", "\x80\x80:00", true, -176 * 10 - 176, 0},
    {"empty", "", false, 7, 7},
    {"one character", "8", false, 7, 7},
    {"hour only", "08", false, 7, 7},
    {"one minute digit short", "08:3", false, 7, 7},
    {"no separator", "0830", false, 7, 7},
    {"failed query", "null", false, 7, 7},
};

// Each row starts from 7 and 7, so a failed parse that wrote either field would show up. In
// "0/:/0" the slash has code 47 and counts as -1, giving hour 0 * 10 - 1 = -1 and minute -1 * 10 +
// 0 = -10.
TEST(JtqTimeParse, ReadsCharactersZeroOneThreeFourOrNothing) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.label);
    jtqTime time;
    time.hour = 7;
    time.minute = 7;
    EXPECT_EQ(time.parse(c.text), c.parsed);
    EXPECT_EQ(time.hour, c.hour);
    EXPECT_EQ(time.minute, c.minute);
  }
}

struct MatchCase {
  const char* label;
  std::string text;
  std::int32_t hour;
  std::int32_t minute;
  bool matches;
};

// The literals are split after \xff because a hex escape would otherwise swallow the following 0.
// Read as unsigned, 0xff would give (255 - 48) * 10 = 2070, so that row must not match.
const MatchCase kMatchCases[] = {
    {"same time", "08:30", 8, 30, true},
    {"other minute", "08:31", 8, 30, false},
    {"other hour", "09:30", 8, 30, false},
    {"separator never examined", "08h30", 8, 30, true},
    {"hour past 23", "24:00", 24, 0, true},
    {"signed bytes", "\xff" "0:0\xff", -490, -49, true},
    {"unsigned reading would differ", "\xff" "0:00", 2070, 0, false},
    // "nu" stands for hour 689; the minute pair is then missing.
    {"failed query at its own hour", "null", 689, 0, false},
    {"failed query", "null", 8, 30, false},
    {"hour pair only, hour equal", "08", 8, 0, false},
    {"hour pair only, hour differs", "09", 8, 0, false},
    {"one minute digit short", "08:3", 8, 3, false},
    // What reading one character past its end would give.
    {"one minute digit short, read past its end", "08:3", 8, 3 * 10 - 48, false},
    {"one character", "8", 8, 0, false},
    {"empty", "", 0, 0, false},
};

// For "null", 'n' and 'u' count as 62 and 69, so the hour is 620 + 69 = 689 and equals the one
// asked for; only the length check then rejects the text.
TEST(TimeTextMatches, ComparesHourThenMinuteAndShortTextsNeverMatch) {
  for (const MatchCase& c : kMatchCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(timeTextMatches(c.text, c.hour, c.minute), c.matches);
  }
}

TEST(TimePairValue, ReadsTheTwoCharactersAtThePosition) {
  EXPECT_EQ(timePairValue("08:30", 0), 8);
  EXPECT_EQ(timePairValue("08:30", 3), 30);
  // A pair may straddle the separator: ':' has code 58, so the result is 80 + 10 = 90.
  EXPECT_EQ(timePairValue("08:30", 1), 8 * 10 + (':' - 48));
  EXPECT_EQ(timePairValue("\x80" "9", 0), (-128 - 48) * 10 + 9);
}

}  // namespace
