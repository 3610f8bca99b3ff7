/*
 * Pins the exact bytes that the quoting, counting and keyword helpers give, so a change of wording
 * or of the cut shows up as a failed comparison. The quoting cases sit on both sides of the
 * 40-byte limit, since a short plain word is copied in one go while any other is walked piece by
 * piece. The two-word cases take quotedWord as their measure, so they hold only as far as the
 * literal cases before them do.
 */
#include "check/finding_words.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/error_table.h"

namespace {

TEST(FindingWordsTest, QuotedWordsAreSafeOnATerminal) {
  const std::string forty(40, 'x');
  // The limit counts bytes of the word, not of its quoted form: 38 x, a backslash and "~" make 40,
  // so only "z" is cut although the backslash is written twice. With 39 x, a two-byte character
  // would end at 41 and is dropped whole. Overlong forms, surrogates and values above U+10FFFF are
  // escaped byte by byte.
  struct Case {
    std::string word;
    const char* quoted;
  } cases[] = {
      {"Walk", "\"Walk\""},
      {"", "\"\""},
      {"a\"b\\c~", "\"a\\\"b\\\\c~\""},
      {"a\\b", "\"a\\\\b\""},
      {"a\"b", "\"a\\\"b\""},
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
  // 39 + 1 = 40 bytes, so nothing is cut and no "..." follows, though the escape takes four
  // characters.
  EXPECT_EQ(quotedWord(std::string(39, 'x') + "\x1B"),
            "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\\x1B\"");
}

// Two words quoted as one, as an entry's time and text are named: the
// same as the one word of both with a blank between them.
TEST(FindingWordsTest, TwoWordsQuotedAsOne) {
  // The blank counts towards the limit: 19 + 1 + 20 is 40 and stays whole, one byte more is cut. A
  // first word of 40 bytes leaves no room for the blank and must take the joined path.
  const struct Case {
    std::string first;
    std::string second;
  } cases[] = {
      {"08:00", "Walk"},
      {"", ""},
      {std::string(19, 'x'), std::string(20, 'y')},  // 40 bytes in all
      {std::string(19, 'x'), std::string(21, 'y')},  // 41
      {std::string(40, 'x'), "y"},
      {std::string(39, 'x'), ""},
      {"08:00", "a\"b"},
      {"08\\00", "b"},
      {"08:00", "tab\there"},
      {"08:00\x1B", "b"},
      {"08:00", "d\xC3\xA0y"},
      {std::string(30, 'x'), "d\xC3\xA0y" + std::string(10, 'z')},
  };
  for (const Case& c : cases) {
    // Text already there must survive, since the function appends.
    std::string text = "at ";
    appendQuotedWords(text, c.first, c.second);
    EXPECT_EQ(text, "at " + quotedWord(c.first + " " + c.second)) << c.first << " " << c.second;
  }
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
    // Only GluedKeyword reads it: cutting "#cend#cat" at 5 puts the keyword first, so "#cat" is
    // named as the other word.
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
