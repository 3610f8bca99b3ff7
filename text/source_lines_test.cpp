/*
 * Runs the line finder over small texts, each once from a file and once from memory, and expects
 * the same answers from both. Sources that can't be opened must give one empty text per line
 * asked.
 */
#include "text/source_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

TEST(SourceLinesTest, TheLinesAskedInTheOrderAsked) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::int64_t> lines;
    std::vector<std::string> texts;
  } cases[] = {
      {"in order", "one\ntwo\nthree\n", {1, 3}, {"one", "three"}},
      {"out of order, one twice", "one\ntwo\nthree", {3, 1, 3}, {"three", "one", "three"}},
      {"CR LF line ends", "one\r\ntwo\r\n", {2}, {"two"}},
      {"a lone CR stays", "a\rb\nc", {1}, {"a\rb"}},
      {"past the end and below 1", "one\n", {2, 0, -1}, {"", "", ""}},
      {"tabs and bytes kept", "\tx\x01\xC3\xA0\n", {1}, {"\tx\x01\xC3\xA0"}},
      {"nothing asked", "one\n", {}, {}},
      {"an empty last line", "one\n\n", {2, 3}, {"", ""}},
      {"the last line unended, one line asked twice", "a\nb", {2, 2}, {"b", "b"}},
  };
  for (const Case& c : cases) {
    jtqTempDir dir;
    const std::string file = dir.write("s.jtq", c.content);
    EXPECT_EQ(findSourceLines(jtqTextSource::file(file), c.lines), c.texts) << c.what;
    EXPECT_EQ(findSourceLines(jtqTextSource::memory(c.content), c.lines), c.texts)
        << c.what << ", in memory";
  }
}

TEST(SourceLinesTest, AFileThatCannotBeReadGivesEmptyLines) {
  jtqTempDir dir;
  // One empty string, not an empty vector: the result has a slot for the single line asked.
  const std::vector<std::string> empty{""};
  EXPECT_EQ(findSourceLines(jtqTextSource::file(dir.pathOf("gone")), {1}), empty);
  EXPECT_EQ(findSourceLines(jtqTextSource::file(dir.path().string()), {1}), empty);
  EXPECT_EQ(findSourceLines(jtqTextSource(), {1}), empty);
}

}  // namespace
