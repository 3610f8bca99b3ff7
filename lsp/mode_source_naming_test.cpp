/*
 * Checks that a mode source's quoted full path is renamed in a report's findings while other text
 * stays. Each row of a table becomes a fresh report with one finding, which is renamed in place
 * and compared with the expected text; the row's name marks a failure.
 */
#include "lsp/mode_source_naming.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/finding_words.h"

namespace {

// One row: `message` goes in as the finding's message and as its first note, and `shown` is what
// both must read afterwards.
struct NamingCase {
  const char* name;
  std::string scriptPath;
  std::string modeSourcePath;
  std::string message;
  std::string shown;
};

// Every quote of the mode source's full path, in messages and notes alike,
// becomes its path from the script's folder; other words stay.
TEST(ModeSourceNaming, MessagesNameTheModeSourceFromTheScriptsFolder) {
  const std::string beside = "/w/plans/standard.jtq";
  // Written as the system writes a path: with backslashes on Windows.
  const std::string other = (std::filesystem::path("..") / "modes" / "standard.jtq").string();
  // The rows whose text must not change guard against replacing too much: a path without quotes,
  // and quoted words that are only a piece of it, such as "plans/standard.jtq".
  const std::vector<NamingCase> cases = {
      {"once", "/w/plans/day.jtq", beside, "the mode source \"/w/plans/standard.jtq\" has no mode",
       "the mode source \"standard.jtq\" has no mode"},
      {"twice, and at both ends", "/w/plans/day.jtq", beside,
       "\"/w/plans/standard.jtq\" or \"/w/plans/standard.jtq\"", "\"standard.jtq\" or \"standard.jtq\""},
      {"not at all", "/w/plans/day.jtq", beside, "the entry \"08:00 Tea\" is never seen",
       "the entry \"08:00 Tea\" is never seen"},
      {"unquoted, it stays", "/w/plans/day.jtq", beside, "in /w/plans/standard.jtq here",
       "in /w/plans/standard.jtq here"},
      {"only part of the path", "/w/plans/day.jtq", beside, "\"/w/plans/standard.jt\" \"plans/standard.jtq\"",
       "\"/w/plans/standard.jt\" \"plans/standard.jtq\""},
      {"another folder", "/w/plans/day.jtq", "/w/modes/standard.jtq",
       "no mode in \"/w/modes/standard.jtq\"", "no mode in " + quotedWord(other)},
  };
  for (const NamingCase& c : cases) {
    jtqCheckReport report;
    jtqCheckFinding finding;
    finding.message = c.message;
    finding.notes.push_back({{}, c.message});
    // A note without the path, to show that it is left alone beside one that changes.
    finding.notes.push_back({{}, "a note of its own"});
    report.findings.push_back(finding);
    nameModeSourceRelatively(report, c.scriptPath, c.modeSourcePath);
    EXPECT_EQ(report.findings[0].message, c.shown) << c.name;
    EXPECT_EQ(report.findings[0].notes[0].text, c.shown) << c.name;
    EXPECT_EQ(report.findings[0].notes[1].text, "a note of its own") << c.name;
  }
}

}  // namespace
