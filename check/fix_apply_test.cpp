/*
 * Runs applyFixes on small texts and compares both the repaired text and the indexes of the
 * applied findings, so a repair that is left out must change neither. The helpers build findings
 * that carry nothing but edits.
 */
#include "check/fix_apply.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Line and column count from 1, column and length in bytes, and length 0 makes an insertion. The
// default file is the name the test hands to applyFixes, so an edit is foreign only when a case
// names another file.
jtqFixEdit edit(std::int64_t line, std::int64_t column, std::int64_t length, std::string text,
                std::string file = "s.jtq") {
  return {{std::move(file), line, column, length}, std::move(text)};
}

jtqCheckFinding repair(std::vector<jtqFixEdit> edits) {
  jtqCheckFinding finding;
  finding.fix = std::move(edits);
  return finding;
}

TEST(FixApplyTest, EachCertainRepairMadeInItsPlace) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<jtqCheckFinding> findings;
    std::string fixed;
    std::vector<std::size_t> applied;
  } cases[] = {
      {"an insertion after a word", "#cat a b\n#aend\n", {repair({edit(1, 9, 0, " #cend")})},
       "#cat a b #cend\n#aend\n", {0}},
      {"a replacement", "#cat a #cnd\n", {repair({edit(1, 8, 4, "#cend")})}, "#cat a #cend\n",
       {0}},
      {"a removal at the start", "\xEF\xBB\xBF#mode x\n", {repair({edit(1, 1, 3, "")})},
       "#mode x\n", {0}},
      {"edits on several lines, the later first", "a#cend\nb#cend\n",
       {repair({edit(1, 2, 0, " ")}), repair({edit(2, 2, 0, " ")})}, "a #cend\nb #cend\n",
       {0, 1}},
      {"two insertions at one point, in the findings' order", "#cat x\n",
       {repair({edit(1, 7, 0, " #cend")}), repair({edit(1, 7, 0, " #aend")})},
       "#cat x #cend #aend\n", {0, 1}},
      {"CR LF line ends kept", "#cat a\r\n#cnd\r\n", {repair({edit(2, 1, 4, "#cend")})},
       "#cat a\r\n#cend\r\n", {0}},
      {"a finding without repair", "a\n", {jtqCheckFinding()}, "a\n", {}},
      {"a repair in another file", "a\n", {repair({edit(1, 1, 1, "b", "standard.jtq")})}, "a\n",
       {}},
      {"past the line's end", "ab\ncd\n", {repair({edit(1, 3, 2, "x")})}, "ab\ncd\n", {}},
      {"past the last line", "ab\n", {repair({edit(3, 1, 0, "x")})}, "ab\n", {}},
      {"at the end of a text without a line end", "#cat a", {repair({edit(1, 7, 0, " #cend")})},
       "#cat a #cend", {0}},
      {"an overlapping repair waits, whole", "#cnd\n",
       {repair({edit(1, 1, 4, "#cend")}), repair({edit(1, 2, 2, "xx"), edit(1, 5, 0, "!")})},
       "#cend\n", {0}},
  };
  for (const Case& c : cases) {
    const jtqAppliedFixes result = applyFixes(c.text, c.findings, "s.jtq");
    EXPECT_EQ(result.text, c.fixed) << c.what;
    EXPECT_EQ(result.applied, c.applied) << c.what;
  }
}

}  // namespace
