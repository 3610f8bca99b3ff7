#include "check/finding_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(FindingTableTest, EachRowInTheOrderOfItsIdWithAUniqueCode) {
  std::set<std::string> codes;
  for (std::size_t i = 0; i < kFindingTableSize; ++i) {
    const jtqFindingRow& row = kFindingTable[i];
    EXPECT_EQ(static_cast<std::size_t>(row.id), i) << row.text;
    EXPECT_EQ(&findingRow(row.id), &row);
    EXPECT_NE(std::strlen(row.text), 0u);
    if (row.level == jtqFindingLevel::Note) {
      EXPECT_STREQ(row.code, "") << row.text;
      EXPECT_STREQ(row.summary, "") << row.text;
      continue;
    }
    const std::string code = row.code;
    EXPECT_TRUE(codes.insert(code).second) << code << " twice";
    EXPECT_EQ(code.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string::npos) << code;
    EXPECT_NE(std::strlen(row.summary), 0u) << code;
    EXPECT_EQ(findingRowOfCode(code), &row);
  }
  EXPECT_GT(codes.size(), 10u);
}

TEST(FindingTableTest, CodesThatNoFindingHas) {
  for (const char* code : {"", "hidden", "HIDDEN-ENTRY", "hidden-entry,", " hidden-entry"}) {
    EXPECT_EQ(findingRowOfCode(code), nullptr) << code;
  }
  EXPECT_NE(findingRowOfCode("hidden-entry"), nullptr);
}

TEST(FindingTableTest, TheWordsOfAFindingGoInTheirPlaces) {
  struct Case {
    jtqFindingId id;
    std::initializer_list<std::string> words;
    const char* text;
  } cases[] = {
      {jtqFindingId::MisspelledKeyword, {"\"#cnd\"", "\"#cend\""},
       "\"#cnd\" is no keyword; \"#cend\" was surely meant"},
      {jtqFindingId::MisspelledKeyword, {"\"#cnd\""}, "\"#cnd\" is no keyword;  was surely meant"},
      {jtqFindingId::NoSuchFile, {"unused"}, "there is no such file"},
      {jtqFindingId::NoteShownAfter, {"$2"}, "the entry $2 shown after it"},
  };
  for (const Case& c : cases) EXPECT_EQ(findingText(c.id, c.words), c.text);
}

}  // namespace
