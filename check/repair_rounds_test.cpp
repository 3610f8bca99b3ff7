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

// Two rounds' errors noted, "no time here" at word 4 and then another
// finding of the whole file: the rounds end only when a new error is one
// of them in all, the earlier as much as the last.
TEST(RepairRoundsTest, OnlyAnErrorFoundAgainEndsTheRounds) {
  const jtqPendingFinding earlier = finding(jtqFindingId::NoTime, scriptWord(4), "no time here");
  const jtqPendingFinding last = finding(jtqFindingId::NoReport, kWholeFile, "x");
  jtqWordRef inModeSource = scriptWord(4);
  inModeSource.inModeSource = true;
  struct Row {
    const char* what;
    jtqPendingFinding error;
    bool ends;
  };
  const std::vector<Row> rows = {
      {"the last error", last, true},
      {"the error before it", earlier, true},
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
  jtqRepairRounds rounds;
  EXPECT_FALSE(rounds.repeats(earlier)) << "before the first error there is none";
  rounds.note(earlier);
  rounds.note(last);
  for (const Row& row : rows) EXPECT_EQ(rounds.repeats(row.error), row.ends) << row.what;
}

}  // namespace
