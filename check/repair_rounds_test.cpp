#include "check/repair_rounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

jtqWordRef partOf(std::int64_t word, std::int64_t offset, std::int64_t length, bool atEnd) {
  jtqWordRef ref = scriptWord(word);
  ref.offset = offset;
  ref.length = length;
  ref.atEnd = atEnd;
  return ref;
}

// The error of a round after the first, "no time here" at word 4, as the
// last one found: the rounds end only when the new one is the same in all.
TEST(RepairRoundsTest, OnlyTheSameErrorAgainEndsTheRounds) {
  const jtqPendingFinding last = finding(jtqFindingId::NoTime, scriptWord(4), "no time here");
  jtqWordRef inModeSource = scriptWord(4);
  inModeSource.inModeSource = true;
  struct Row {
    const char* what;
    jtqPendingFinding error;
    bool ends;
  };
  const std::vector<Row> rows = {
      {"the same error", last, true},
      {"another finding", finding(jtqFindingId::NoReport, scriptWord(4), "no time here"), false},
      {"another word", finding(jtqFindingId::NoTime, scriptWord(5), "no time here"), false},
      {"the mode source's word", finding(jtqFindingId::NoTime, inModeSource, "no time here"),
       false},
      {"a part of the word", finding(jtqFindingId::NoTime, partOf(4, 1, -1, false), "no time here"),
       false},
      {"a shorter part", finding(jtqFindingId::NoTime, partOf(4, 0, 2, false), "no time here"),
       false},
      {"the point after it", finding(jtqFindingId::NoTime, partOf(4, 0, -1, true), "no time here"),
       false},
      {"another text", finding(jtqFindingId::NoTime, scriptWord(4), "no time there"), false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(repeatsLastError({finding(jtqFindingId::NoReport, kWholeFile, "x"), last}, row.error),
              row.ends)
        << row.what;
  }
  // Only the last error counts; before the first there is none.
  EXPECT_FALSE(repeatsLastError({last, finding(jtqFindingId::NoReport, kWholeFile, "x")}, last));
  EXPECT_FALSE(repeatsLastError({}, last));
}

}  // namespace
