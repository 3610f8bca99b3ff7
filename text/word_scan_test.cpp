#include "text/word_scan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace {

// A crossing as one line: where it stopped, whether after a separator, and
// what it met.
std::string crossing(std::size_t stop, bool afterSeparator, const jtqCrossedBytes& crossed) {
  return "stop " + std::to_string(stop) + (afterSeparator ? " after a separator" : " in a word") +
         ", " + std::to_string(crossed.words) + " words, " + std::to_string(crossed.lineFeeds) +
         " line feeds" +
         (crossed.lineFeeds > 0 ? ", the last at " + std::to_string(crossed.lastLineFeed) : "");
}

// The crossing done a byte at a time, by the rule of what a word is.
std::string crossedByteByByte(const std::string& text, std::size_t from, std::size_t most,
                              bool afterSeparator) {
  jtqCrossedBytes crossed;
  std::size_t i = from;
  for (; i < text.size(); ++i) {
    const bool separator = isWordSeparator(text[i]);
    if (afterSeparator && !separator) {
      if (crossed.words == most) break;
      ++crossed.words;
    }
    if (text[i] == '\n') {
      ++crossed.lineFeeds;
      crossed.lastLineFeed = i;
    }
    afterSeparator = separator;
  }
  return crossing(i, afterSeparator, crossed);
}

std::string crossedBy(const std::string& text, std::size_t from, std::size_t most,
                      bool afterSeparator) {
  jtqCrossedBytes crossed;
  const std::size_t stop = crossWords(text.data(), from, text.size(), most, afterSeparator, crossed);
  return crossing(stop, afterSeparator, crossed);
}

TEST(WordScanTest, CrossingStopsAtTheWordAfterTheMostAndCountsWhatItMet) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t from, most;
    bool afterSeparator;
    const char* crossed;
  } cases[] = {
      {"at the word after two", "ab cd\nef gh", 0, 2, true,
       "stop 6 after a separator, 2 words, 1 line feeds, the last at 5"},
      {"none to cross", "ab cd", 0, 0, true, "stop 0 after a separator, 0 words, 0 line feeds"},
      {"inside a word at the start, which is not counted", "ab cd", 1, 0, false,
       "stop 3 after a separator, 0 words, 0 line feeds"},
      {"to the end, in the last word", "a b c d e f g h i j", 0, 50, true,
       "stop 19 in a word, 10 words, 0 line feeds"},
      {"past many bytes at once", std::string(100, ' ') + "a" + std::string(30, '\n') + "b c", 0,
       2, true, "stop 133 after a separator, 2 words, 30 line feeds, the last at 130"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(crossedBy(c.text, c.from, c.most, c.afterSeparator), c.crossed) << c.what;
    EXPECT_EQ(crossedByteByByte(c.text, c.from, c.most, c.afterSeparator), c.crossed) << c.what;
  }
}

// Eight bytes are tested at a time: every byte value, and above all those
// beside the separators' (8 and 14 beside 9 to 13, 31 and 33 beside the
// space, and their values with the high bit set), must cross as a byte at a
// time would, wherever it stands among the eight.
TEST(WordScanTest, CrossingEightBytesAtATimeMeetsWhatEachByteWouldMeet) {
  const std::string beside = std::string("\x08\x09\x0a\x0b\x0c\x0d\x0e\x1f\x20\x21\x00", 11) +
                             "\x88\x89\x8a\x8d\x8e\xa0\xa1\x7f\xff" + "ab";
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::mt19937 next(8);
  for (const std::string& alphabet : {beside, all, std::string(" \n\tx")}) {
    for (int round = 0; round < 300; ++round) {
      std::string text;
      const std::size_t size = next() % 70;
      for (std::size_t i = 0; i < size; ++i) text += alphabet[next() % alphabet.size()];
      const std::size_t from = size > 0 ? next() % (size + 1) : 0;
      const std::size_t most = next() % 12;
      const bool afterSeparator = next() % 2 == 0;
      EXPECT_EQ(crossedBy(text, from, most, afterSeparator),
                crossedByteByByte(text, from, most, afterSeparator))
          << "round " << round << ", from " << from << ", most " << most;
    }
  }
}

}  // namespace
