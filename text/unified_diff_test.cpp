/*
 * Checks unifiedDiff against literal expected output, table-driven. Each case gives two texts and
 * the hunks expected between them; the header lines are the same for all cases and are put in
 * front when comparing. The longer cases derive both texts from numbers() and replaced(), so that
 * the distance between changes can be read off the line numbers.
 */
#include "text/unified_diff.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds for every case because both labels are passed as the same name.
const char kHead[] = "--- s.jtq\n+++ s.jtq\n";

// The lines "1" to "15", each with its line feed.
std::string numbers() {
  std::string text;
  for (int i = 1; i <= 15; ++i) text += std::to_string(i) + "\n";
  return text;
}

// Matches a whole line only, so "2" does not hit "12". The match needs a line feed before it, so
// the first line cannot be replaced; a line that is not found leaves the text as it was.
std::string replaced(std::string text, const std::string& line, const std::string& by) {
  const std::size_t at = text.find("\n" + line + "\n");
  // at points to the line feed before the line, hence the + 1; both line feeds stay.
  if (at != std::string::npos) text.replace(at + 1, line.size(), by);
  return text;
}

// Each expectation is what `diff -u` writes for the same two files, after
// its two header lines.
TEST(UnifiedDiffTest, WrittenAsDiffWritesIt) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    std::string hunks;
  } cases[] = {
      {"one line in the middle", numbers(), replaced(numbers(), "8", "eight"),
       "@@ -5,7 +5,7 @@\n 5\n 6\n 7\n-8\n+eight\n 9\n 10\n 11\n"},
      {"the first line, context after only", "a\nb\nc\nd\ne\n", "A\nb\nc\nd\ne\n",
       "@@ -1,4 +1,4 @@\n-a\n+A\n b\n c\n d\n"},
      {"changes six lines apart share a hunk", numbers(),
       replaced(replaced(numbers(), "2", "two"), "9", "nine"),
       "@@ -1,12 +1,12 @@\n 1\n-2\n+two\n 3\n 4\n 5\n 6\n 7\n 8\n-9\n+nine\n 10\n 11\n 12\n"},
      {"seven lines apart, two hunks", numbers(),
       replaced(replaced(numbers(), "2", "two"), "10", "ten"),
       "@@ -1,5 +1,5 @@\n 1\n-2\n+two\n 3\n 4\n 5\n@@ -7,7 +7,7 @@\n 7\n 8\n 9\n-10\n+ten\n 11\n"
       " 12\n 13\n"},
      {"two changed lines in a row", "a\nb\nc\n", "a\nB\nC\n", "@@ -1,3 +1,3 @@\n a\n-b\n-c\n+B\n+C\n"},
      {"no line end at the end", "x\ny", "x\nz",
       "@@ -1,2 +1,2 @@\n x\n-y\n\\ No newline at end of file\n+z\n\\ No newline at end of file\n"},
      {"the line end taken away", "x\ny\n", "x\ny",
       "@@ -1,2 +1,2 @@\n x\n-y\n+y\n\\ No newline at end of file\n"},
      {"CR LF kept in the lines", "a\r\nb\r\n", "a\r\nB\r\n", "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+B\r\n"},
      {"a line added", "a\nb\n", "a\nx\nb\n", "@@ -1,2 +1,3 @@\n a\n+x\n b\n"},
      {"everything taken away", "a\n", "", "@@ -1 +0,0 @@\n-a\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unifiedDiff(c.before, c.after, "s.jtq", "s.jtq"), kHead + c.hunks) << c.what;
  }
}

// The labels differ here, to show that they alone produce no output.
TEST(UnifiedDiffTest, EqualTextsGiveNothing) {
  EXPECT_EQ(unifiedDiff("a\n", "a\n", "x", "y"), "");
  EXPECT_EQ(unifiedDiff("", "", "x", "y"), "");
}

}  // namespace
