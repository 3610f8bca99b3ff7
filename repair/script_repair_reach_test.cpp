/*
 * Drives repairReach from a table, one repair to a row. A row places one word in a fixed script of
 * seven, fills a jtqRepair by hand and compares firstChanged and countKept of the reach. No load
 * runs and no repair is applied, so the words and the repair alone decide the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "repair/script_repair.h"
#include "script/script.h"

namespace {

// What each repair's edit reaches: the first word it changes, and whether
// the "#cat" and "#aend" words that count an alignment's categories stand.
TEST(ScriptRepairReach, NamesTheFirstWordChangedAndWhetherTheCountStands) {
  using Mistake = jtqRepair::Mistake;
  struct Case {
    const char* what;
    Mistake mistake;
    std::int64_t word;
    const char* found;  // the word at `word` before the repair
    const char* keyword;
    std::size_t offset;
    // An insertion goes after `word`, so its first changed word is one on: 4 gives 5, and 6, the
    // last word, gives 7, one past the end.
    std::int64_t firstChanged;
    // False when the word found or the word made is "#cat" or "#aend": splitting "x#cat" adds one,
    // and replacing "#aend" by "#cend" loses one.
    bool countKept;
  } cases[] = {
      {"a #cend inserted", Mistake::MissingCend, 4, "x", "#cend", 0, 5, true},
      {"an #aend inserted", Mistake::MissingAend, 6, "x", "#aend", 0, 7, false},
      {"a word split off a #cend", Mistake::GluedKeyword, 4, "x#cend", "#cend", 1, 4, true},
      {"a word split off a #cat", Mistake::GluedKeyword, 5, "x#cat", "#cat", 1, 5, false},
      {"a #cat's case", Mistake::KeywordCase, 3, "#Cat", "#cat", 0, 3, false},
      {"a misspelt #cend", Mistake::MisspelledKeyword, 6, "#cnd", "#cend", 0, 6, true},
      {"an #aend replaced", Mistake::MisspelledKeyword, 6, "#aend", "#cend", 0, 6, false},
      {"a misspelt #aend", Mistake::MisspelledKeyword, 2, "#aned", "#aend", 0, 2, false},
      {"a mode's name", Mistake::WrongName, 2, "dya", "day", 0, 2, true},
      {"no repair", Mistake::None, 1, "x", "", 0, -1, true},
      {"no header", Mistake::MissingHeader, 0, "x", "", 0, -1, true},
  };
  for (const Case& c : cases) {
    jtqScript script;
    script.tokens = {"#mode", "standard", "day", "x", "x", "x", "x"};
    if (c.word >= 0) script.tokens[static_cast<std::size_t>(c.word)] = c.found;
    // Set by hand, since tokenCount is held apart from the vector.
    script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
    jtqRepair repair;
    repair.mistake = c.mistake;
    repair.word = c.word;
    repair.keyword = c.keyword;
    repair.offset = c.offset;
    const jtqRepairReach reach = repairReach(repair, script);
    EXPECT_EQ(reach.firstChanged, c.firstChanged) << c.what;
    EXPECT_EQ(reach.countKept, c.countKept) << c.what;
  }
}

}  // namespace
