#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mode/mode.h"
#include "repair/script_repair.h"
#include "script/script.h"
#include "tests/support/captured_console.h"
#include "tests/support/script_words.h"

namespace {

// What each repair's edit reaches: the first word it changes, whether the
// "#cat" and "#aend" words that count an alignment's categories stand, and
// the first word after it that stands, with how many places on.
TEST(ScriptRepairReach, NamesTheFirstWordChangedWhetherTheCountStandsAndTheWordsLeft) {
  using Mistake = jtqRepair::Mistake;
  struct Case {
    const char* what;
    Mistake mistake;
    std::int64_t word;
    const char* found;  // the word at `word` before the repair
    const char* keyword;
    std::size_t offset;
    std::int64_t firstChanged;
    bool countKept;
    std::int64_t firstKept;
    std::int32_t shift;
  } cases[] = {
      {"a #cend inserted", Mistake::MissingCend, 4, "x", "#cend", 0, 5, true, 5, 1},
      {"an #aend inserted", Mistake::MissingAend, 6, "x", "#aend", 0, 7, false, 7, 1},
      {"a word split off a #cend", Mistake::GluedKeyword, 4, "x#cend", "#cend", 1, 4, true, 5, 1},
      {"a word split off a #cat", Mistake::GluedKeyword, 5, "x#cat", "#cat", 1, 5, false, 6, 1},
      {"a #cat's case", Mistake::KeywordCase, 3, "#Cat", "#cat", 0, 3, false, 4, 0},
      {"a misspelt #cend", Mistake::MisspelledKeyword, 6, "#cnd", "#cend", 0, 6, true, 7, 0},
      {"an #aend replaced", Mistake::MisspelledKeyword, 6, "#aend", "#cend", 0, 6, false, 7, 0},
      {"a misspelt #aend", Mistake::MisspelledKeyword, 2, "#aned", "#aend", 0, 2, false, 3, 0},
      {"a mode's name", Mistake::WrongName, 2, "dya", "day", 0, 2, true, 3, 0},
      {"no repair", Mistake::None, 1, "x", "", 0, -1, true, -1, 0},
      {"no header", Mistake::MissingHeader, 0, "x", "", 0, -1, true, -1, 0},
  };
  for (const Case& c : cases) {
    jtqScript script;
    script.tokens = {"#mode", "standard", "day", "x", "x", "x", "x"};
    if (c.word >= 0) script.tokens[static_cast<std::size_t>(c.word)] = c.found;
    script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
    jtqRepair repair;
    repair.mistake = c.mistake;
    repair.word = c.word;
    repair.keyword = c.keyword;
    repair.offset = c.offset;
    const jtqRepairReach reach = repairReach(repair, script);
    EXPECT_EQ(reach.firstChanged, c.firstChanged) << c.what;
    EXPECT_EQ(reach.countKept, c.countKept) << c.what;
    EXPECT_EQ(reach.firstKept, c.firstKept) << c.what;
    EXPECT_EQ(reach.shift, c.shift) << c.what;
  }
}

// A script whose third entry ran into the fourth: the alignment ran short
// of categories at its "#aend".
void loadOverrun(jtqScript& script, jtqMode& mode) {
  setUpBuild(script, mode,
             wordsOf("#mode standard day #cat h #cend #align p #cat 0 a #cend #cat 1 b #cend "
                     "#cat 2 c #cat 3 d #cend #cat 4 e #cend #aend"),
             {Category, Alignment});
  jtqCapturedConsole console;
  ASSERT_EQ(script.buildGroupings(mode), -1);
}

// The search for the category that ran on learns how far none did, and a
// later search passes over the categories known to hold none: the repair
// is the same with what it learnt as without.
TEST(ScriptRepairOverrunScan, LearnsWhereNoCategoryRanOnAndPassesOverThem) {
  jtqScript script;
  jtqMode mode;
  loadOverrun(script, mode);
  const std::int32_t code = 50;
  const jtqRepair alone = findRepair(script, mode, code, {});
  ASSERT_EQ(alone.mistake, jtqRepair::Mistake::MissingCend);
  EXPECT_EQ(alone.word, 18);  // "c", which the "#cend" goes after

  jtqOverrunScan scan;
  const jtqRepair learning = findRepair(script, mode, code, {}, &scan);
  EXPECT_EQ(learning.word, alone.word);
  EXPECT_EQ(scan.alignment, 0);
  EXPECT_EQ(scan.clean, 2u);
  const jtqRepair known = findRepair(script, mode, code, {}, &scan);
  EXPECT_EQ(known.mistake, alone.mistake);
  EXPECT_EQ(known.word, alone.word);

  // Categories said to hold none are not searched again.
  jtqOverrunScan past{0, 3};
  findRepair(script, mode, code, {}, &past);
  EXPECT_EQ(past.clean, 5u);  // every category, none found
}

// What stays known once a load is taken up again: only the categories
// before the point, of the alignment searched.
TEST(ScriptRepairOverrunScan, KeepsOnlyTheCategoriesThatStand) {
  jtqMode mode;
  mode.kinds = {Category, Alignment, Alignment, Category};
  mode.kindCount = 4;
  struct Case {
    const char* what;
    jtqBuildPoint point;
    std::int32_t alignment;
    std::size_t clean;
  } cases[] = {
      {"taken up at an earlier grouping", {0, -1}, -1, 0},
      {"at the earlier alignment", {1, 2}, -1, 0},
      {"at the alignment from its first word", {2, -1}, -1, 0},
      {"at an earlier category of it", {2, 3}, 1, 3},
      {"at a later category of it", {2, 7}, 1, 5},
      {"at a later grouping", {3, -1}, 1, 5},
  };
  for (const Case& c : cases) {
    jtqOverrunScan scan{1, 5};
    scan.keepBefore(mode, c.point);
    EXPECT_EQ(scan.alignment, c.alignment) << c.what;
    EXPECT_EQ(scan.clean, c.clean) << c.what;
  }
  jtqOverrunScan nothing;
  nothing.keepBefore(mode, {2, 3});
  EXPECT_EQ(nothing.alignment, -1);
}

}  // namespace
