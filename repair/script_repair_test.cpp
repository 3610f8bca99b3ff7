/*
 * Checks the search for a nearest name, and then how a filled-in repair record edits a small copy
 * of words. The repairs are written out by hand, one for each row, so no script is loaded and no
 * mistake is looked for here: the second test exercises applyRepair and the word copy beneath it.
 */
#include "repair/script_repair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repair/word_copy.h"

namespace {

TEST(ScriptRepairTest, TheNearestNameIsTheOnlyOneThatNear) {
  // "Dawn" is listed with a capital so that "dawn" must come back in the list's spelling. A swap
  // of neighbours ("dya") counts as one edit, and a name already listed ("day") gives the empty
  // string.
  const std::vector<std::string> names{"day", "night", "Dawn", "dusk"};
  struct Case {
    const char* name;
    const char* nearest;
  } cases[] = {
      {"dya", "day"},    {"Day", "day"},   {"DAY", "day"},   {"nigth", "night"}, {"dawn", "Dawn"},
      {"da", "day"},     {"day", ""},      {"week", ""},     {"dus", "dusk"},    {"", ""},
      {"dayy", "day"},   {"xday", "day"},
  };
  for (const Case& c : cases) EXPECT_EQ(nearestName(c.name, names), c.nearest) << c.name;
  // Two names one edit away: neither is surely meant.
  EXPECT_EQ(nearestName("cat", {"bat", "hat"}), "");
  EXPECT_EQ(nearestName("standrd", {"standard"}), "standard");
}

TEST(ScriptRepairTest, EachRepairEditsTheWordsOnce) {
  using Mistake = jtqRepair::Mistake;
  struct Case {
    const char* what;
    Mistake mistake;
    std::int64_t word;
    const char* keyword;
    std::size_t offset;
    const char* words;
  } cases[] = {
      {"a missing #cend after a word", Mistake::MissingCend, 1, "#cend", 0, "#cat Walk #cend #aend"},
      {"a missing #aend at the end", Mistake::MissingAend, 2, "#aend", 0, "#cat Walk #aend #aend"},
      {"a glued keyword split", Mistake::GluedKeyword, 1, "#cend", 2, "#cat Wa lk #aend"},
      {"a keyword's case", Mistake::KeywordCase, 0, "#CAT", 0, "#CAT Walk #aend"},
      {"a misspelling", Mistake::MisspelledKeyword, 2, "#cend", 0, "#cat Walk #cend"},
      {"a name", Mistake::WrongName, 1, "Run", 0, "#cat Run #aend"},
      {"no repair", Mistake::None, 1, "x", 0, "#cat Walk #aend"},
      {"no header is no repair", Mistake::MissingHeader, 0, "#mode", 0, "#cat Walk #aend"},
  };
  for (const Case& c : cases) {
    jtqRepair repair;
    repair.mistake = c.mistake;
    // The position refers to the three words below, before the edit: a missing "#cend" after word
    // 1 lands at index 2, in front of "#aend".
    repair.word = c.word;
    repair.keyword = c.keyword;
    repair.offset = c.offset;
    jtqWordCopy copy({"#cat", "Walk", "#aend"});
    applyRepair(repair, copy);
    std::string words;
    for (const std::string& word : copy.words()) words += (words.empty() ? "" : " ") + word;
    EXPECT_EQ(words, c.words) << c.what;
  }
}

}  // namespace
