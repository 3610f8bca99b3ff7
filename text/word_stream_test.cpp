// The word rule, the word stream's passes, and the stream against formatted
// extraction, the rule it stands in for, on files that cross its read
// buffer many times.
#include "text/word_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/unreadable_file.h"

namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

// The words as formatted string extraction from a text stream yields them.
Words extracted(const std::string& content) {
  std::istringstream in(content);
  Words words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Every word of `source` through next(), or nothing when it does not open.
Words nextWordsIn(const jtqTextSource& source) {
  jtqWordStream stream;
  Words words;
  if (!stream.open(source)) return words;
  for (std::string word; stream.next(word);) words.push_back(word);
  return words;
}

Words nextWords(const std::string& path) { return nextWordsIn(jtqTextSource::file(path)); }

// The words that skipWords(limit) passes over, or -1 when `source` does not
// open.
std::int64_t skippedWordsIn(const jtqTextSource& source, std::int64_t limit) {
  jtqWordStream stream;
  if (!stream.open(source)) return -1;
  return stream.skipWords(limit);
}

std::int64_t skippedWords(const std::string& path, std::int64_t limit) {
  return skippedWordsIn(jtqTextSource::file(path), limit);
}

std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text.push_back(static_cast<char>(v));
  return text;
}

TEST(WordStreamTest, OneByteOrderMarkAtTheStartIsNoPartOfAWord) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string content;
    Words words;
  } cases[] = {
      {"before the first word", mark + "#mode standard day\n", {"#mode", "standard", "day"}},
      {"before a line end", mark + "\n#mode x", {"#mode", "x"}},
      {"alone", mark, {}},
      {"only the first of two", mark + mark + "a", {mark + "a"}},
      {"later, in its word", "a " + mark + "b", {"a", mark + "b"}},
      {"cut short", "\xEF\xBB" "a", {"\xEF\xBB" "a"}},
      {"no mark: as before", "#mode standard day\n", {"#mode", "standard", "day"}},
  };
  for (const Case& c : cases) {
    jtqTempDir dir;
    const std::string file = dir.write("s.jtq", c.content);
    EXPECT_EQ(nextWords(file), c.words) << c.what;
    EXPECT_EQ(skippedWords(file, 100), static_cast<std::int64_t>(c.words.size())) << c.what;
  }
}

TEST(WordSeparator, IsExactlyTheSixWhitespaceBytes) {
  struct Case {
    int byte;
    bool separates;
  };
  const Case cases[] = {
      {' ', true},   {'\t', true},  {'\n', true}, {'\v', true}, {'\f', true},
      {'\r', true},  {0x00, false}, {0x80, false}, {0xA0, false}, {0xFF, false},
      {0x1C, false}, {0x7F, false}, {'#', false},  {'a', false},  {'_', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isWordSeparator(static_cast<char>(c.byte)), c.separates) << "byte " << c.byte;
  }
  int separators = 0;
  for (int b = 0; b < 256; ++b) separators += isWordSeparator(static_cast<char>(b)) ? 1 : 0;
  EXPECT_EQ(separators, 6);
}

TEST(WordStream, SplitsFilesIntoWordsByTheTokenisationRule) {
  struct Case {
    const char* what;
    std::string content;
    Words words;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"whitespace only", " \t\r\n\v\f \n\n", {}},
      {"last word without line end", "#mode standard day", {"#mode", "standard", "day"}},
      {"two spaces, CR, LF and tab between two words", "#mode  \r\n\tstandard",
       {"#mode", "standard"}},
      {"CR alone separates", "a\rb\r", {"a", "b"}},
      {"VT and FF separate", "a\vb\fc", {"a", "b", "c"}},
      {"leading and trailing whitespace", "\n\n  #cat x #cend  \n\n", {"#cat", "x", "#cend"}},
      {"a keyword prefix is its own word", "#cat #catalog #cend#", {"#cat", "#catalog", "#cend#"}},
      {"NUL and high bytes belong to words", bytes({'a', 0, 'b', ' ', 0x80, 0xFF, '\n', 0}),
       {bytes({'a', 0, 'b'}), bytes({0x80, 0xFF}), bytes({0})}},
  };
  jtqTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.write("words.jtq", c.content);
    EXPECT_EQ(nextWords(file), c.words);
    EXPECT_EQ(skippedWords(file, INT64_MAX), static_cast<std::int64_t>(c.words.size()));
    const jtqTextSource memory = jtqTextSource::memory(c.content);
    EXPECT_EQ(nextWordsIn(memory), c.words) << "in memory";
    EXPECT_EQ(skippedWordsIn(memory, INT64_MAX), static_cast<std::int64_t>(c.words.size()))
        << "in memory";
  }
}

// The editor's text is read as the file of its bytes would be, on every
// platform: whatever the C runtime makes of a file read as text (a Ctrl-Z
// on Windows), a text in memory gives the same words.
TEST(WordStream, ATextInMemoryGivesTheWordsOfTheFileOfItsBytes) {
  const std::string texts[] = {
      "#mode standard day\r\n#cat a #cend\r\n",
      "before \x1a after",
      "\x1a",
      "tail\x1aword",
  };
  jtqTempDir dir;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string file = dir.write("same.jtq", text);
    const jtqTextSource memory = jtqTextSource::memory(text);
    EXPECT_EQ(nextWordsIn(memory), nextWords(file));
    EXPECT_EQ(skippedWordsIn(memory, INT64_MAX), skippedWords(file, INT64_MAX));
  }
}

TEST(WordStream, ATextInMemoryIsReadWholeByEveryPass) {
  const jtqTextSource source = jtqTextSource::memory("one two three");
  jtqWordStream stream;
  ASSERT_TRUE(stream.open(source));
  std::string word;
  ASSERT_TRUE(stream.next(word));
  EXPECT_EQ(word, "one");
  EXPECT_EQ(stream.skipWords(INT64_MAX), 2);
  EXPECT_FALSE(stream.next(word));
  EXPECT_EQ(stream.wordsRead(), 1);
  ASSERT_TRUE(stream.open(source));
  EXPECT_EQ(stream.wordsRead(), 0);
  ASSERT_TRUE(stream.next(word));
  EXPECT_EQ(word, "one");
  EXPECT_FALSE(stream.failed());
  EXPECT_TRUE(stream.open(jtqTextSource::memory("")));
  EXPECT_FALSE(stream.next(word));
}

TEST(WordStream, KeepsAWordWholeAcrossTheReadBufferBoundary) {
  // The stream reads 64 KiB at a time; put words across that boundary and
  // across the next one, and a separator exactly on a boundary.
  constexpr std::size_t kBlock = 1 << 16;
  std::string content(kBlock - 5, ' ');
  content += "crossing-word";              // bytes kBlock-5 .. kBlock+7
  content += std::string(kBlock - 9, 'x');  // fills the second block up to 2*kBlock - 1
  content += ' ';                          // separator at 2*kBlock - 1
  content += "next";                       // starts exactly at a block
  content += std::string(kBlock, 'y');     // a word longer than a whole block
  content += "\n";
  ASSERT_EQ(content.find("next"), 2 * kBlock);

  jtqTempDir dir;
  const std::string file = dir.write("long.jtq", content);
  const Words words = nextWords(file);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], "crossing-word" + std::string(kBlock - 9, 'x'));
  EXPECT_EQ(words[1], "next" + std::string(kBlock, 'y'));
  EXPECT_EQ(skippedWords(file, INT64_MAX), 2);
}

TEST(WordStream, RefusesNamesThatAreNoReadableFile) {
  jtqTempDir dir;
  fs::create_directory(dir.pathOf("folder.jtq"));
  jtqWordStream stream;
  EXPECT_FALSE(stream.open(jtqTextSource()));
  EXPECT_FALSE(stream.open(jtqTextSource::file("")));
  EXPECT_FALSE(stream.open(jtqTextSource::file(dir.pathOf("missing.jtq"))));
  EXPECT_FALSE(stream.open(jtqTextSource::file(dir.pathOf("folder.jtq"))));
  EXPECT_FALSE(stream.isOpen());
  std::string word = "kept";
  EXPECT_FALSE(stream.next(word));
  EXPECT_EQ(word, "kept");
}

TEST(WordStream, EndOfFileLeavesTheWordUnchangedAndReopeningStartsAgain) {
  jtqTempDir dir;
  const std::string file = dir.write("two.jtq", "one two");
  jtqWordStream stream;
  ASSERT_TRUE(stream.open(jtqTextSource::file(file)));
  std::string word;
  ASSERT_TRUE(stream.next(word));
  ASSERT_TRUE(stream.next(word));
  EXPECT_FALSE(stream.next(word));
  EXPECT_EQ(word, "two");
  EXPECT_EQ(stream.skipWords(1), 0);
  ASSERT_TRUE(stream.open(jtqTextSource::file(file)));
  ASSERT_TRUE(stream.next(word));
  EXPECT_EQ(word, "one");
  stream.close();
  EXPECT_FALSE(stream.isOpen());
}

// About `size` bytes of words and separator runs: mostly short words, some
// longer than the read buffer, and single and repeated separators of all
// six kinds, with NUL and high bytes inside words.
std::string randomText(std::mt19937& random, std::size_t size) {
  const std::string separators = " \t\n\v\f\r";
  std::string text;
  while (text.size() < size) {
    const unsigned kind = random() % 100;
    const std::size_t length = kind < 90 ? 1 + random() % 12 : kind < 99 ? 1 + random() % 4000
                                                                         : 70000 + random() % 70000;
    for (std::size_t i = 0; i < length; ++i) {
      char c = static_cast<char>('!' + random() % 94);
      if (random() % 50 == 0) c = static_cast<char>(random() % 2 ? 0 : 0x80 + random() % 128);
      text.push_back(c);
    }
    const std::size_t gap = random() % 8 == 0 ? 1 + random() % 300 : 1;
    for (std::size_t i = 0; i < gap; ++i) text.push_back(separators[random() % 6]);
  }
  return text;
}

TEST(WordStreamPasses, CountAndReadAgreeWithFormattedExtractionOnLargeFiles) {
  std::mt19937 random(20240611);
  jtqTempDir dir;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    std::string text = randomText(random, 200000 + random() % 300000);
    // Odd rounds end on a word with no separator after it, even ones on a
    // separator.
    if (round % 2 == 1) text += "last-word";
    const std::string file = dir.write("random.jtq", text);
    const Words expected = extracted(text);
    EXPECT_EQ(nextWords(file), expected);
    EXPECT_EQ(skippedWords(file, INT64_MAX), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(nextWordsIn(jtqTextSource::memory(text)), expected) << "in memory";
  }
}

TEST(WordStreamPasses, CountsWordsThatMeetTheBufferEdgeExactly) {
  constexpr std::size_t kBlock = 1 << 16;
  struct Case {
    const char* what;
    std::string text;
    std::int64_t words;
  };
  const Case cases[] = {
      {"one word filling the buffer, then the end", std::string(kBlock, 'w'), 1},
      {"a word ending on the buffer's last byte", std::string(kBlock - 1, ' ') + "a b", 2},
      {"a word crossing the edge by one byte", std::string(kBlock - 1, ' ') + "ab c", 2},
      {"a separator on the buffer's last byte", std::string(kBlock, ' ') + "a", 1},
      {"two words filling two buffers",
       std::string(kBlock - 1, 'x') + " " + std::string(kBlock - 1, 'y') + " ", 2},
  };
  jtqTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.write("edge.jtq", c.text);
    EXPECT_EQ(skippedWords(file, INT64_MAX), c.words);
    EXPECT_EQ(static_cast<std::int64_t>(nextWords(file).size()), c.words);
  }
}

TEST(WordStreamPasses, CountingStopsAtTheLimit) {
  jtqTempDir dir;
  const std::string file = dir.write("ten.jtq", "a b c d e f g h i j\n");
  EXPECT_EQ(skippedWords(file, 0), 0);
  EXPECT_EQ(skippedWords(file, 3), 3);
  EXPECT_EQ(skippedWords(file, 10), 10);
  EXPECT_EQ(skippedWords(file, 11), 10);
}

// A read error ends the words as the end of the file does; only failed()
// tells them apart, and open() or close() forgets it.
TEST(WordStreamReadError, IsToldApartFromTheEndOfTheFile) {
  const char* const unreadable = unreadableFile();
  if (unreadable == nullptr) GTEST_SKIP() << "no file here that opens and cannot be read";
  jtqTempDir dir;
  const std::string readable = dir.write("two.jtq", "one two");

  jtqWordStream stream;
  ASSERT_TRUE(stream.open(jtqTextSource::file(readable)));
  std::string word;
  while (stream.next(word)) {
  }
  EXPECT_FALSE(stream.failed()) << "the end of a file is no read error";

  ASSERT_TRUE(stream.open(jtqTextSource::file(unreadable)));
  word = "kept";
  EXPECT_FALSE(stream.next(word));
  EXPECT_EQ(word, "kept");
  EXPECT_TRUE(stream.failed());
  stream.close();
  EXPECT_FALSE(stream.failed());

  ASSERT_TRUE(stream.open(jtqTextSource::file(unreadable)));
  EXPECT_EQ(stream.skipWords(INT64_MAX), 0);
  EXPECT_TRUE(stream.failed());
  ASSERT_TRUE(stream.open(jtqTextSource::file(readable)));
  EXPECT_FALSE(stream.failed());
  EXPECT_EQ(stream.skipWords(INT64_MAX), 2);
  EXPECT_FALSE(stream.failed());
}

}  // namespace
