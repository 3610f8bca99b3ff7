#include "script/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/captured_console.h"
#include "text/word_stream.h"
#include "unreadable_file.h"

namespace {

namespace fs = std::filesystem;

// A directory of its own under the system's temporary directory, removed
// with everything in it when the test ends.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    for (;;) {
      path_ = fs::temp_directory_path() / ("jtq-script-test-" + std::to_string(seed()));
      if (fs::create_directory(path_)) break;
    }
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Writes `content` byte for byte into the file `name`; returns its path.
  std::string write(const std::string& name, const std::string& content) const {
    const fs::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file.string();
  }
  std::string pathOf(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

using Words = std::vector<std::string>;

// Every word of `name` through next(), or nothing when it does not open.
Words wordsOf(const std::string& name) {
  jtqWordStream stream;
  Words words;
  if (!stream.open(name.c_str())) return words;
  std::string word;
  while (stream.next(word)) words.push_back(word);
  return words;
}

// The number of words skip() passes over.
int skippedIn(const std::string& name) {
  jtqWordStream stream;
  if (!stream.open(name.c_str())) return -1;
  int n = 0;
  while (stream.skip()) ++n;
  return n;
}

std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text.push_back(static_cast<char>(v));
  return text;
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
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.write("words.jtq", c.content);
    EXPECT_EQ(wordsOf(file), c.words);
    EXPECT_EQ(skippedIn(file), static_cast<int>(c.words.size()));
  }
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

  TempDir dir;
  const std::string file = dir.write("long.jtq", content);
  const Words words = wordsOf(file);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], "crossing-word" + std::string(kBlock - 9, 'x'));
  EXPECT_EQ(words[1], "next" + std::string(kBlock, 'y'));
  EXPECT_EQ(skippedIn(file), 2);
}

TEST(WordStream, RefusesNamesThatAreNoReadableFile) {
  TempDir dir;
  fs::create_directory(dir.pathOf("folder.jtq"));
  jtqWordStream stream;
  EXPECT_FALSE(stream.open(nullptr));
  EXPECT_FALSE(stream.open(""));
  EXPECT_FALSE(stream.open(dir.pathOf("missing.jtq").c_str()));
  EXPECT_FALSE(stream.open(dir.pathOf("folder.jtq").c_str()));
  EXPECT_FALSE(stream.isOpen());
  std::string word = "kept";
  EXPECT_FALSE(stream.next(word));
  EXPECT_EQ(word, "kept");
}

TEST(WordStream, EndOfFileLeavesTheWordUnchangedAndReopeningStartsAgain) {
  TempDir dir;
  const std::string file = dir.write("two.jtq", "one two");
  jtqWordStream stream;
  ASSERT_TRUE(stream.open(file.c_str()));
  std::string word;
  ASSERT_TRUE(stream.next(word));
  ASSERT_TRUE(stream.next(word));
  EXPECT_FALSE(stream.next(word));
  EXPECT_EQ(word, "two");
  EXPECT_FALSE(stream.skip());
  ASSERT_TRUE(stream.open(file.c_str()));
  ASSERT_TRUE(stream.next(word));
  EXPECT_EQ(word, "one");
  stream.close();
  EXPECT_FALSE(stream.isOpen());
}

// The count and read passes, as the driver runs them.
class ScriptPasses : public ::testing::Test {
 protected:
  // Runs both passes on `name` with a token array made from the count.
  void load(const std::string& name) {
    fileName = name;
    script.fileName = fileName.c_str();
    ASSERT_EQ(script.countTokens(), 0);
    script.tokens = Words(static_cast<std::size_t>(script.tokenCount));
    ASSERT_EQ(script.readTokens(), 0);
  }

  TempDir dir;
  std::string fileName;
  jtqScript script;
};

TEST_F(ScriptPasses, CountAndReadStoreEveryWordInOrder) {
  load(dir.write("day.jtq", "#mode  \r\n\tstandard day\n#cat T S 08:00 08:00 open #cend"));
  const Words expected = {"#mode", "standard", "day", "#cat",  "T",
                          "S",     "08:00",    "08:00", "open", "#cend"};
  EXPECT_EQ(script.tokenCount, 10);
  EXPECT_EQ(script.tokens, expected);
  EXPECT_EQ(script.cursor, 0);
  EXPECT_EQ(script.status.raised, 0);
  EXPECT_FALSE(script.input.isOpen());
}

TEST_F(ScriptPasses, EmptyAndWhitespaceOnlyFilesHoldNoWords) {
  for (const char* content : {"", " \n\t\r\n\v\f"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(content)));
    script.tokenCount = 5;  // left by an earlier count; a successful one resets it
    load(dir.write("empty.jtq", content));
    EXPECT_EQ(script.tokenCount, 0);
    EXPECT_TRUE(script.tokens.empty());
    EXPECT_EQ(script.status.raised, 0);
  }
}

TEST_F(ScriptPasses, CountingTwiceGivesTheSameCount) {
  fileName = dir.write("twice.jtq", "a b c\nd");
  script.fileName = fileName.c_str();
  ASSERT_EQ(script.countTokens(), 0);
  EXPECT_EQ(script.tokenCount, 4);
  ASSERT_EQ(script.countTokens(), 0);
  EXPECT_EQ(script.tokenCount, 4);
}

TEST_F(ScriptPasses, AFileThatCannotBeOpenedIsReportedAndLeavesEverythingAsItWas) {
  fs::create_directory(dir.pathOf("folder.jtq"));
  const std::string missing = dir.pathOf("missing.jtq");
  const std::string folder = dir.pathOf("folder.jtq");
  for (const char* name : {missing.c_str(), folder.c_str(), "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(name == nullptr ? "null name" : name);
    jtqScript failing;
    failing.fileName = name;
    failing.tokenCount = 7;
    failing.tokens = {"x", "", "y"};
    jtqCapturedConsole console;

    EXPECT_EQ(failing.countTokens(), -1);
    EXPECT_EQ(console.output(), "bad stream : 10\n");
    EXPECT_EQ(failing.status.raised, 1);
    EXPECT_EQ(failing.tokenCount, 7);

    EXPECT_EQ(failing.readTokens(), -1);
    EXPECT_EQ(console.output(), "bad stream : 10\nbad stream : 10\n");
    EXPECT_EQ(failing.tokens, (Words{"x", "", "y"}));

    // The status keeps its default texts; only the flag changed.
    EXPECT_STREQ(failing.status.message, "unspecified error");
    EXPECT_EQ(failing.status.code, 0);
  }
}

// A file that opens but cannot be read is a bad stream in either pass, and
// leaves what a failed open leaves: not a count of the words before the
// error, which would load them as the whole script.
TEST_F(ScriptPasses, AFileThatCannotBeReadIsABadStreamInEitherPass) {
  const char* const unreadable = unreadableFile();
  if (unreadable == nullptr) GTEST_SKIP() << "no file here that opens and cannot be read";
  script.fileName = unreadable;
  script.tokenCount = 7;
  jtqCapturedConsole console;

  EXPECT_EQ(script.countTokens(), -1);
  EXPECT_EQ(console.output(), "bad stream : 10\n");
  EXPECT_EQ(script.status.raised, 1);
  EXPECT_EQ(script.tokenCount, 7);
  EXPECT_FALSE(script.input.isOpen());

  // The read pass on its own, as when the file turns unreadable after the
  // count.
  jtqScript reading;
  reading.fileName = unreadable;
  reading.tokenCount = 2;
  reading.tokens = Words(2);
  jtqCapturedConsole readConsole;
  EXPECT_EQ(reading.readTokens(), -1);
  EXPECT_EQ(readConsole.output(), "bad stream : 10\n");
  EXPECT_EQ(reading.status.raised, 1);
  EXPECT_EQ(reading.tokens, Words(2));
  EXPECT_FALSE(reading.input.isOpen());
}

TEST_F(ScriptPasses, AFileThatShrankBeforeTheReadLeavesTheMissingWordsEmpty) {
  fileName = dir.write("change.jtq", "one two three four");
  script.fileName = fileName.c_str();
  ASSERT_EQ(script.countTokens(), 0);
  script.tokens = Words(static_cast<std::size_t>(script.tokenCount));
  dir.write("change.jtq", "uno\ndos");
  jtqCapturedConsole console;
  EXPECT_EQ(script.readTokens(), 0);
  EXPECT_EQ(script.tokens, (Words{"uno", "dos", "", ""}));
  EXPECT_EQ(console.output(), "");
  EXPECT_EQ(script.status.raised, 0);
}

TEST_F(ScriptPasses, AFileThatGrewBeforeTheReadGivesOnlyTheCountedWords) {
  fileName = dir.write("change.jtq", "one two");
  script.fileName = fileName.c_str();
  ASSERT_EQ(script.countTokens(), 0);
  script.tokens = Words(static_cast<std::size_t>(script.tokenCount));
  dir.write("change.jtq", "uno dos tres cuatro");
  EXPECT_EQ(script.readTokens(), 0);
  EXPECT_EQ(script.tokenCount, 2);
  EXPECT_EQ(script.tokens, (Words{"uno", "dos"}));
}

TEST(ReleaseTokens, ReleasesTheWordsAndTheArrayAndIgnoresAMissingOne) {
  Words tokens = {"#mode", "standard", "day"};
  releaseTokens(tokens);
  EXPECT_TRUE(tokens.empty());
  EXPECT_EQ(tokens.capacity(), 0u);

  Words none;  // as after a failed count pass: nothing was made
  releaseTokens(none);
  EXPECT_TRUE(none.empty());
  releaseTokens(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
