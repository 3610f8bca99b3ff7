#include "repair/keyword_guess.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string guessText(const jtqKeywordGuess& guess) {
  switch (guess.kind) {
    case jtqKeywordGuess::Kind::None:
      return "none";
    case jtqKeywordGuess::Kind::Glued:
      return "glued " + guess.keyword + " at " + std::to_string(guess.offset);
    case jtqKeywordGuess::Kind::Case:
      return "case " + guess.keyword;
    case jtqKeywordGuess::Kind::Typo:
      return "typo " + guess.keyword;
  }
  return "?";
}

std::string guessText(const std::string& word, const std::vector<std::string>& candidates) {
  return guessText(guessKeyword(word, candidates));
}

TEST(KeywordGuessTest, WhatAWordWasSurelyMeantToBe) {
  const std::vector<std::string> cend{"#cend"};
  struct Case {
    const char* word;
    std::vector<std::string> candidates;
    const char* guess;
  } cases[] = {
      {"Walk#cend", cend, "glued #cend at 4"},
      {"#cend#aend", cend, "glued #cend at 5"},
      {"#cend#aend", {"#aend"}, "glued #aend at 5"},
      {"#cendx", cend, "typo #cend"},
      {"#cendxy", cend, "none"},
      {"#CEND", cend, "case #cend"},
      {"#Cat", {"#cat"}, "case #cat"},
      {"#cnd", cend, "typo #cend"},
      {"#ecnd", cend, "typo #cend"},
      {"#cand", cend, "typo #cend"},
      {"#mod", {"#mode"}, "typo #mode"},
      {"#alig", {"#align"}, "typo #align"},
      {"cend", cend, "none"},
      {"xcend", cend, "none"},
      {"#cend", cend, "none"},
      {"#aend", cend, "none"},
      {"#CEND", {"#aend"}, "none"},
      {"#Cat", {"#cend"}, "none"},
      {"Walk", cend, "none"},
      {"", cend, "none"},
      {"#bend", {"#cend", "#aend"}, "none"},
      {"#at", {"#cat", "#aend"}, "typo #cat"},
      {"#cat08:01", {"#cat"}, "glued #cat at 4"},
      {"#cat08:01x", {"#cat"}, "glued #cat at 4"},
      {"#cat8:01", {"#cat"}, "none"},
      {"#cat08:x1", {"#cat"}, "none"},
      {"#cat08:1x", {"#cat"}, "none"},
      {"#catalog", {"#cat"}, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(guessText(c.word, c.candidates), c.guess) << c.word;
}

// The words that guessKeyword's ways of fitting `keyword` could take for
// it, made from the keyword alone: in any letter case, one edit away after
// its first byte (over the bytes of `bytes`), glued after a word or before
// one.
std::vector<std::string> wordsNear(const std::string& keyword, const std::string& bytes) {
  std::vector<std::string> near{keyword};
  for (std::size_t i = 1; i <= keyword.size(); ++i) {
    for (const char c : bytes) {
      near.push_back(keyword.substr(0, i) + c + keyword.substr(i));
      if (i < keyword.size()) near.push_back(keyword.substr(0, i) + c + keyword.substr(i + 1));
    }
    if (i < keyword.size()) near.push_back(keyword.substr(0, i) + keyword.substr(i + 1));
    if (i + 1 < keyword.size()) {
      std::string swapped = keyword;
      std::swap(swapped[i], swapped[i + 1]);
      near.push_back(swapped);
    }
  }
  std::vector<std::string> words;
  for (const std::string& word : near) {
    std::string upper = word;
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    std::string capital = word;
    capital[0] = upper[0];
    words.insert(words.end(), {word, upper, capital});
  }
  for (const char* other : {"Walk", "x", "#cat", "#cend", "#aend", "08:01", "#CAT"}) {
    words.push_back(other + keyword);
    words.push_back(keyword + other);
  }
  return words;
}

// The test that spares a scan the guess: it lets through every word that
// one of guessKeyword's ways could take for the keyword, and turns away
// the words of a script that plainly are none.
TEST(KeywordGuessTest, MayFitLetsThroughEveryWordAGuessCouldTake) {
  for (const char* keyword : {"#cat", "#cend", "#align", "#aend", "#mode", "cat", "align"}) {
    for (const std::string& word : wordsNear(keyword, "#cendatlgimoCENDAT08:x")) {
      EXPECT_TRUE(mayFitKeyword(word, keyword)) << word << " for " << keyword;
    }
  }
  struct Case {
    const char* word;
    const char* keyword;
    bool fits;
  } cases[] = {
      {"Lunch", "#cend", false},  {"08:01", "#cend", false},   {"Design-review", "#cend", false},
      {"", "#cend", false},       {"#c", "#cend", false},      {"cend", "#cend", false},
      {"x#cen", "#cend", false},  {"#cendxy", "#cend", true},  {"#ce", "#cat", true},
      {"#cat", "#cend", true},    {"Cats", "cat", true},       {"xcat", "cat", true},
      {"cat", "align", false},    {"Alignment", "align", false},
  };
  for (const Case& c : cases) EXPECT_EQ(mayFitKeyword(c.word, c.keyword), c.fits) << c.word;
}

// A mode source's kind words are "cat" and "align": a word of a definition
// is taken for one only in another case or one edit away, never when it
// is glued to one, nor for a script's keyword.
TEST(KeywordGuessTest, WhatAKindWordWasSurelyMeantToBe) {
  struct Case {
    const char* word;
    const char* guess;
  } cases[] = {
      {"Cat", "case cat"},     {"ALIGN", "case align"}, {"cta", "typo cat"},
      {"alig", "typo align"},  {"aling", "typo align"}, {"cats", "typo cat"},
      {"cat", "none"},         {"align", "none"},       {"catalign", "none"},
      {"#cat", "none"},        {"#align", "none"},      {"row", "none"},
      {"act", "none"},         {"", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(guessText(guessKindWord(c.word)), c.guess) << c.word;
}

TEST(KeywordGuessTest, OneEditApart) {
  struct Case {
    const char* a;
    const char* b;
    bool near;
  } cases[] = {
      {"abc", "abc", true},  {"abc", "abd", true}, {"abc", "ab", true},  {"ab", "abc", true},
      {"abc", "bac", true},  {"abc", "acb", true}, {"abc", "cba", false}, {"abc", "a", false},
      {"", "a", true},       {"", "ab", false},    {"abcd", "abdc", true}, {"abcd", "badc", false},
      {"abcd", "xacd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(withinOneEdit(c.a, c.b), c.near) << c.a << " " << c.b;
}

// The bytes 0xC3 and 0x80 lie outside 'A' to 'Z' and must pass through unchanged, while the Z
// after them is still lowered.
TEST(KeywordGuessTest, LowerCaseIsAsciiOnly) {
  EXPECT_EQ(lowerAscii("#CaT\xC3\x80Z"), "#cat\xC3\x80z");
}

}  // namespace
