#include "check/finding_words.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/error_table.h"

namespace {

TEST(FindingWordsTest, QuotedWordsAreSafeOnATerminal) {
  const std::string forty(40, 'x');
  struct Case {
    std::string word;
    const char* quoted;
  } cases[] = {
      {"Walk", "\"Walk\""},
      {"", "\"\""},
      {"a\"b\\c~", "\"a\\\"b\\\\c~\""},
      {"tab\tesc\x1B del\x7F", "\"tab\\x09esc\\x1B del\\x7F\""},
      {"d\xC3\xA0y", "\"d\xC3\xA0y\""},
      {"bad\xC3 \x80 \xC0\x80 \xED\xA0\x80 \xF4\x90\x80\x80", "\"bad\\xC3 \\x80 \\xC0\\x80 \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80\""},
      {forty, "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\""},
      {forty + "y", "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
      {std::string(39, 'x') + "\xC3\xA0", "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
      {std::string(38, 'x') + "\\~z", "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\\\\~...\""},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedWord(c.word), c.quoted) << c.word;
}

TEST(FindingWordsTest, AQuotedWordIsTheVisibleFormOfItsBytes) {
  // A C1 control written as a UTF-8 character is escaped like any other
  // control, and an escape that it gives stays whole at the cut.
  EXPECT_EQ(quotedWord("x\xC2\x9B[2J"), "\"x\\xC2\\x9B[2J\"");
  EXPECT_EQ(quotedWord(std::string(39, 'x') + "\x1B"),
            "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\\x1B\"");
}

TEST(FindingWordsTest, CountsAndReports) {
  EXPECT_EQ(plural(0, "word", "words"), "0 words");
  EXPECT_EQ(plural(1, "word", "words"), "1 word");
  EXPECT_EQ(plural(2, "entry is", "entries are"), "2 entries are");
  EXPECT_EQ(reportOf(errQueriedIndexTooHigh), "\"queried index is too high : 20\"");
}

TEST(FindingWordsTest, AKeywordWrittenAmiss) {
  struct Case {
    jtqFindingId id;
    const char* word;
    const char* keyword;
    std::size_t offset;  // where the keyword begins or ends in the word
    const char* text;
  } cases[] = {
      {jtqFindingId::GluedKeyword, "Walk#cend", "#cend", 4,
       "\"Walk#cend\" is \"#cend\" glued to \"Walk\"; a blank between them was surely meant"},
      {jtqFindingId::GluedKeyword, "#cend#cat", "#cend", 5,
       "\"#cend#cat\" is \"#cend\" glued to \"#cat\"; a blank between them was surely meant"},
      {jtqFindingId::KeywordCase, "#CEND", "#cend", 0,
       "\"#CEND\" is no keyword, since keywords are matched case included; \"#cend\" was "
       "surely meant"},
      {jtqFindingId::MisspelledKeyword, "#cnd", "#cend", 0,
       "\"#cnd\" is no keyword; \"#cend\" was surely meant"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keywordMistakeText(c.id, c.word, c.keyword, c.offset), c.text) << c.word;
  }
}

}  // namespace
