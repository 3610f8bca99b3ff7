/*
 * Pins the exact text of small helpers that messages are built from: clock values, counted nouns,
 * quoted reports and word places.
 */
#include "check/check_load_view.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/error_table.h"

namespace {

// Fields are padded to two characters but neither checked nor wrapped: 7 and 60 give "07:60", -79
// and 672 stay whole, and the sign counts towards the width, so -1 is not padded.
TEST(CheckLoadViewTest, ClockValuesAsPlaybackDrawsThem) {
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

TEST(CheckLoadViewTest, CountsAndReports) {
  EXPECT_EQ(plural(0, "word", "words"), "0 words");
  EXPECT_EQ(plural(1, "word", "words"), "1 word");
  EXPECT_EQ(plural(2, "entry is", "entries are"), "2 entries are");
  EXPECT_EQ(reportOf(errQueriedIndexTooHigh), "\"queried index is too high : 20\"");
  EXPECT_EQ(scriptWord(7).word, 7);
  // -1 lies below every index a script word can have.
  EXPECT_EQ(kWholeFile.word, -1);
}

}  // namespace
