// The rounds of repair on the check's own findings: texts in memory, each
// round checked again as the first was.
#include "check/fix_rounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/script_check.h"
#include "text/text_source.h"

namespace {

const char kS[] = "s.jtq";
const char kM[] = "standard.jtq";
const char kStandard[] = "#modedef day cat align\n";

jtqCheckReport checkDay(const std::string& script) {
  return checkScript(jtqTextSource::memory(script, kS), kS, jtqTextSource::memory(kStandard, kM),
                     kM);
}

jtqFixRounds fixDay(const std::string& script) {
  return fixRounds(script, kS, checkDay(script), checkDay);
}

std::vector<std::string> codesOf(const std::vector<jtqFixMade>& made) {
  std::vector<std::string> codes;
  for (const jtqFixMade& m : made) codes.push_back(m.code);
  return codes;
}

TEST(FixRoundsTest, RepairsUntilNoneIsLeft) {
  struct Case {
    const char* what;
    std::string script;
    std::string fixed;
    std::vector<std::string> made;
    bool usable;
  } cases[] = {
      {"a clean script is left as it is",
       "#mode standard day\n#cat T S 08:00 08:02 w #cend\n#align p #cat 08:01 a #cend #aend\n",
       "#mode standard day\n#cat T S 08:00 08:02 w #cend\n#align p #cat 08:01 a #cend #aend\n",
       {}, true},
      // Each repair lets the load go on to the next mistake, found in the
      // next round.
      {"two mistakes, one a round",
       "#mode standard day\n#cat T S 08:00 08:02 w\n#align p #cat 08:01 a#cend #aend\n",
       "#mode standard day\n#cat T S 08:00 08:02 w #cend\n#align p #cat 08:01 a #cend #aend\n",
       {"missing-cend", "glued-keyword"}, true},
      {"an error without a certain repair keeps the text from being used",
       "#mode standard day\n#Cat T S 08:00 08:02 w #cend\n#cat p #cend\n",
       "#mode standard day\n#cat T S 08:00 08:02 w #cend\n#cat p #cend\n",
       {"keyword-case"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const jtqFixRounds rounds = fixDay(c.script);
    EXPECT_TRUE(rounds.settled);
    EXPECT_EQ(rounds.text, c.fixed);
    EXPECT_EQ(codesOf(rounds.made), c.made);
    EXPECT_EQ(rounds.usable(), c.usable);
    // What is left is the check of the text given back.
    EXPECT_EQ(rounds.report.findings.size(), checkDay(rounds.text).findings.size());
  }
}

// A check whose every round finds one more repair never settles: the
// rounds end at their most, and the text is not to be used.
TEST(FixRoundsTest, ATextThatNeverSettlesIsGivenUp) {
  int checks = 0;
  const jtqCheckAgain growing = [&checks](const std::string&) {
    ++checks;
    jtqCheckReport report;
    jtqCheckFinding finding;
    finding.place = {kS, 1, 1, 0};
    finding.fix.push_back({{kS, 1, 1, 0}, "x"});
    report.findings.push_back(finding);
    return report;
  };
  const jtqFixRounds rounds = fixRounds("a\n", kS, growing(""), growing);
  EXPECT_FALSE(rounds.settled);
  EXPECT_FALSE(rounds.usable());
  EXPECT_EQ(checks, kMaxFixRounds + 1);
  EXPECT_EQ(rounds.text, std::string(kMaxFixRounds, 'x') + "a\n");
}

}  // namespace
