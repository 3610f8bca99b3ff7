#include "check/script_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check_findings.h"
#include "text/text_source.h"

namespace {

// A schedule of `entries` entries, one a line from line 4, each without
// its "#cend".
std::string entriesWithoutCend(int entries) {
  std::string text = "#mode standard day\n#cat Plan Day 7:57 08:05 waiting #cend\n#align plan\n";
  for (int i = 0; i < entries; ++i) text += "#cat 08:01 e" + std::to_string(i) + "\n";
  return text + "#aend\n";
}

// More repairs than the check's words have room for: once the words must
// move, the rounds go on as far, and each error and the warnings (which
// read the records made before the move) are those of each mistake.
TEST(ScriptCheckRounds, GoOnPastTheRoomThatTheWordsWereGiven) {
  const int entries = 80;
  jtqCheckOptions options;
  options.maxErrors = 0;
  const jtqCheckReport report =
      checkScript(jtqTextSource::memory(entriesWithoutCend(entries), "s.jtq"), "s.jtq",
                  jtqTextSource::memory("#modedef day\ncat align\n", "standard.jtq"),
                  "standard.jtq", options);
  EXPECT_TRUE(report.refused);
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  for (const jtqCheckFinding& finding : report.findings) {
    std::string at = std::to_string(finding.place.line) + ":" + finding.code;
    if (finding.severity == jtqSeverity::Warning) at += " " + finding.message;
    (finding.severity == jtqSeverity::Error ? errors : warnings).push_back(at);
  }
  std::vector<std::string> expected;
  for (int i = 0; i < entries; ++i) expected.push_back(std::to_string(i + 4) + ":missing-cend");
  EXPECT_EQ(errors, expected);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.front().substr(0, 30), "2:no-time the start time \"7:57");
}

}  // namespace
