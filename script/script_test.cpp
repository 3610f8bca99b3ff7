#include "script/script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/captured_console.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unreadable_file.h"

namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

// The count and read passes, as the driver runs them.
class ScriptPasses : public ::testing::Test {
 protected:
  // Runs both passes on `name` with a token array made from the count.
  void load(const std::string& name) {
    fileName = name;
    script.source = jtqTextSource::file(fileName);
    ASSERT_EQ(script.countTokens(), 0);
    script.tokens = Words(static_cast<std::size_t>(script.tokenCount));
    ASSERT_EQ(script.readTokens(), 0);
  }

  jtqTempDir dir;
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
  script.source = jtqTextSource::file(fileName);
  ASSERT_EQ(script.countTokens(), 0);
  EXPECT_EQ(script.tokenCount, 4);
  ASSERT_EQ(script.countTokens(), 0);
  EXPECT_EQ(script.tokenCount, 4);
}

TEST_F(ScriptPasses, AFileThatCannotBeOpenedIsReportedAndLeavesEverythingAsItWas) {
  fs::create_directory(dir.pathOf("folder.jtq"));
  const std::string missing = dir.pathOf("missing.jtq");
  const std::string folder = dir.pathOf("folder.jtq");
  for (const jtqTextSource& source : {jtqTextSource::file(missing), jtqTextSource::file(folder),
                                      jtqTextSource::file(""), jtqTextSource()}) {
    SCOPED_TRACE(source.isFile() ? source.name() : "no text");
    jtqScript failing;
    failing.source = source;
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
  script.source = jtqTextSource::file(unreadable);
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
  reading.source = jtqTextSource::file(unreadable);
  reading.tokenCount = 2;
  reading.tokens = Words(2);
  jtqCapturedConsole readConsole;
  EXPECT_EQ(reading.readTokens(), -1);
  EXPECT_EQ(readConsole.output(), "bad stream : 10\n");
  EXPECT_EQ(reading.status.raised, 1);
  EXPECT_EQ(reading.tokens, Words(2));
  EXPECT_FALSE(reading.input.isOpen());
}

// A file that changed between the passes (its size, or its time of
// change) is another file: the read pass reports it as one that cannot be
// opened and stores nothing, so that no word of either version is played.
TEST_F(ScriptPasses, AFileThatChangedBeforeTheReadIsReportedAndNothingIsStored) {
  struct Case {
    const char* label;
    const char* first;
    const char* second;
    bool touch;  // the same bytes again, an hour later
  };
  const Case cases[] = {
      {"shrank", "one two three four", "uno\ndos", false},
      {"grew", "one two", "uno dos tres cuatro", false},
      {"the same size, changed later", "one two", "uno dos", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    jtqScript changing;
    fileName = dir.write("change.jtq", c.first);
    changing.source = jtqTextSource::file(fileName);
    ASSERT_EQ(changing.countTokens(), 0);
    changing.tokens = Words(static_cast<std::size_t>(changing.tokenCount));
    const Words before = changing.tokens;
    const auto counted = fs::last_write_time(fileName);
    dir.write("change.jtq", c.second);
    fs::last_write_time(fileName, c.touch ? counted + std::chrono::hours(1) : counted);
    jtqCapturedConsole console;
    EXPECT_EQ(changing.readTokens(), -1);
    EXPECT_EQ(changing.tokens, before);
    EXPECT_EQ(console.output(), "bad stream : 10\n");
    EXPECT_EQ(changing.status.raised, 1);
    EXPECT_FALSE(changing.input.isOpen());
  }
}

// The editor's text is read from memory by the same passes, and a script
// given a list reports to it and to nothing else.
TEST(ScriptPassesInMemory, ReadTheTextAsTheFileOfItsBytesAndReportToTheirSink) {
  jtqScript script;
  script.source = jtqTextSource::memory("#mode standard day\r\n#cat a #cend");
  ASSERT_EQ(script.countTokens(), 0);
  EXPECT_EQ(script.tokenCount, 6);
  script.tokens = Words(static_cast<std::size_t>(script.tokenCount));
  ASSERT_EQ(script.readTokens(), 0);
  EXPECT_EQ(script.tokens, (Words{"#mode", "standard", "day", "#cat", "a", "#cend"}));

  jtqReportList reports;
  jtqScript failing;
  failing.reports = &reports;
  jtqCapturedConsole console;
  EXPECT_EQ(failing.countTokens(), -1);
  EXPECT_EQ(console.output(), "");
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_EQ(reports.lines[0].code, 10);
  EXPECT_EQ(failing.status.raised, 1);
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
