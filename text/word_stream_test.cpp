// The word stream against formatted extraction, the rule it stands in for,
// on files that cross its read buffer many times.
#include "text/word_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "unreadable_file.h"

namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

// A file of its own under the system's temporary directory, removed when
// the test ends.
class TempFile {
 public:
  explicit TempFile(const std::string& content) {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("jtq-word-stream-test-" + std::to_string(seed()));
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  ~TempFile() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// The words as formatted string extraction from a text stream yields them.
Words extracted(const std::string& content) {
  std::istringstream in(content);
  Words words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

Words nextWords(const std::string& path) {
  jtqWordStream stream;
  Words words;
  if (!stream.open(path.c_str())) return words;
  for (std::string word; stream.next(word);) words.push_back(word);
  return words;
}

std::int64_t skippedWords(const std::string& path, std::int64_t limit) {
  jtqWordStream stream;
  if (!stream.open(path.c_str())) return -1;
  return stream.skipWords(limit);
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
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    std::string text = randomText(random, 200000 + random() % 300000);
    // Odd rounds end on a word with no separator after it, even ones on a
    // separator.
    if (round % 2 == 1) text += "last-word";
    const TempFile file(text);
    const Words expected = extracted(text);
    EXPECT_EQ(nextWords(file.path()), expected);
    EXPECT_EQ(skippedWords(file.path(), INT64_MAX), static_cast<std::int64_t>(expected.size()));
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFile file(c.text);
    EXPECT_EQ(skippedWords(file.path(), INT64_MAX), c.words);
    EXPECT_EQ(static_cast<std::int64_t>(nextWords(file.path()).size()), c.words);
  }
}

TEST(WordStreamPasses, CountingStopsAtTheLimit) {
  const TempFile file("a b c d e f g h i j\n");
  EXPECT_EQ(skippedWords(file.path(), 0), 0);
  EXPECT_EQ(skippedWords(file.path(), 3), 3);
  EXPECT_EQ(skippedWords(file.path(), 10), 10);
  EXPECT_EQ(skippedWords(file.path(), 11), 10);
}

// A read error ends the words as the end of the file does; only failed()
// tells them apart, and open() or close() forgets it.
TEST(WordStreamReadError, IsToldApartFromTheEndOfTheFile) {
  const char* const unreadable = unreadableFile();
  if (unreadable == nullptr) GTEST_SKIP() << "no file here that opens and cannot be read";
  const TempFile readable("one two");

  jtqWordStream stream;
  ASSERT_TRUE(stream.open(readable.path().c_str()));
  std::string word;
  while (stream.next(word)) {
  }
  EXPECT_FALSE(stream.failed()) << "the end of a file is no read error";

  ASSERT_TRUE(stream.open(unreadable));
  word = "kept";
  EXPECT_FALSE(stream.next(word));
  EXPECT_EQ(word, "kept");
  EXPECT_TRUE(stream.failed());
  stream.close();
  EXPECT_FALSE(stream.failed());

  ASSERT_TRUE(stream.open(unreadable));
  EXPECT_EQ(stream.skipWords(INT64_MAX), 0);
  EXPECT_TRUE(stream.failed());
  ASSERT_TRUE(stream.open(readable.path().c_str()));
  EXPECT_FALSE(stream.failed());
  EXPECT_EQ(stream.skipWords(INT64_MAX), 2);
  EXPECT_FALSE(stream.failed());
}

}  // namespace
