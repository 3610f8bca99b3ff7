/*
 * Checks that scriptWord and finding fill in just what they are given, leaving the file flag, the
 * notes and the edits at their defaults.
 */
#include "check/check_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CheckRecordTest, WordsOfTheScript) {
  EXPECT_EQ(scriptWord(7).word, 7);
  EXPECT_FALSE(scriptWord(7).inModeSource);
  EXPECT_EQ(kWholeFile.word, -1);
  const jtqPendingFinding made = finding(jtqFindingId::NoTime, scriptWord(3), "no time");
  EXPECT_EQ(made.id, jtqFindingId::NoTime);
  EXPECT_EQ(made.at.word, 3);
  EXPECT_EQ(made.message, "no time");
  EXPECT_TRUE(made.notes.empty());
  EXPECT_TRUE(made.fix.empty());
}

}  // namespace
