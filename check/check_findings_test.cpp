// The check's findings, for texts: tables of a script and its mode source,
// or of a mode source alone, each with every finding that the check must
// give, by code and place, in the order the check gives them. Errors and
// warnings alike; the texts of the messages are the end-to-end suites'.
#include "check/check_findings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "check/check_record.h"
#include "check/file_findings.h"
#include "check/finding_table.h"
#include "check/mode_source_check.h"
#include "check/script_check.h"
#include "check/source_hints.h"
#include "text/text_source.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unreadable_file.h"

namespace {

// The names that places give the files.
const char kS[] = "s.jtq";
const char kM[] = "standard.jtq";

// ---------------------------------------------------------------------------
// Where the tables meet the check: the one place that knows how a text
// reaches it. Each text is held in memory, as an editor's unsaved text is,
// and read through the same passes as a file.

// Checks the script `script` with `modeSource` as its mode source (null:
// there is no mode source), as "s.jtq" and "standard.jtq".
jtqCheckReport checkTexts(const std::string& script, const char* modeSource) {
  const jtqTextSource modeSourceText =
      modeSource != nullptr ? jtqTextSource::memory(modeSource, kM) : jtqTextSource();
  return checkScript(jtqTextSource::memory(script, kS), kS, modeSourceText, kM);
}

// Checks the mode source `modeSource` on its own, as "standard.jtq".
jtqCheckReport checkModeSourceText(const std::string& modeSource) {
  return checkModeSource(jtqTextSource::memory(modeSource, kM), kM);
}

// ---------------------------------------------------------------------------
// What a row expects, and what the check found, written alike.

struct Expected {
  const char* file;
  std::int64_t line;
  std::int64_t column;
  const char* code;
};

std::string shown(const std::string& file, std::int64_t line, std::int64_t column,
                  const std::string& code) {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + " [" + code + "]";
}

std::vector<std::string> shown(const std::vector<Expected>& expected) {
  std::vector<std::string> lines;
  for (const Expected& e : expected) lines.push_back(shown(e.file, e.line, e.column, e.code));
  return lines;
}

std::vector<std::string> shown(const jtqCheckReport& report) {
  std::vector<std::string> lines;
  for (const jtqCheckFinding& f : report.findings) {
    lines.push_back(shown(f.place.file, f.place.line, f.place.column, f.code));
  }
  return lines;
}

// Each finding is of a code in the table, at the level that the table
// gives it.
void expectLevelsOfTheTable(const jtqCheckReport& report) {
  for (const jtqCheckFinding& f : report.findings) {
    const jtqFindingRow* row = findingRowOfCode(f.code);
    ASSERT_NE(row, nullptr) << f.code;
    EXPECT_EQ(f.severity == jtqSeverity::Error, row->level == jtqFindingLevel::Error) << f.code;
  }
}

// Whether the report holds an error, of another code than those `besides`.
bool hasError(const jtqCheckReport& report, const std::set<std::string>& besides = {}) {
  for (const jtqCheckFinding& f : report.findings) {
    if (f.severity == jtqSeverity::Error && besides.count(f.code) == 0) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The scripts

const char kStandard[] =
    "#modedef day\ncat align\n"
    "#modedef solo\nalign\n"
    "#modedef late\ncat cat align\n";
const std::string kHeader = "#mode standard day\n";
const std::string kHeaderCategory = "#cat Daily Plan 08:00 08:05 waiting #cend";

// A script of mode "day": its header category, then an alignment of
// `entries`, one a line, each "  #cat ENTRY #cend", then `after`.
std::string day(const std::string& header, const std::vector<std::string>& entries = {},
                const std::string& after = "") {
  std::string words = kHeader + header + "\n#align plan\n";
  for (const std::string& entry : entries) words += "  #cat " + entry + " #cend\n";
  return words + "#aend\n" + after;
}

const std::string kDay = day(kHeaderCategory, {"08:01 Breakfast", "08:03 Walk"});

// `text` with its first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// `text` with every "\n" made "\r\n".
std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

struct ScriptCase {
  const char* label;
  std::string script;
  const char* modeSource;  // null: none
  std::vector<Expected> findings;
};

const std::vector<ScriptCase>& scriptCases() {
  static const std::vector<ScriptCase> cases = {
      // Scripts that load and play as meant.
      {"the day", kDay, kStandard, {}},
      {"an entry in an hour of 75 minutes is shown",
       day("#cat Daily Plan 08:75 08:80 waiting #cend", {"08:77 Late"}), kStandard, {}},

      // The header and the mode.
      {"an empty script", "", kStandard, {{kS, 1, 1, "short-header"}}},
      {"a header of two words", "#mode standard\n", kStandard, {{kS, 1, 7, "short-header"}}},
      {"no header: its words are taken for one", replaced(kDay, kHeader, ""), kStandard,
       {{kS, 1, 1, "missing-header"}}},
      {"a link that only begins with standard", replaced(kDay, "standard", "standardx"),
       kStandard, {{kS, 1, 7, "unknown-link"}}},
      {"no mode source", kDay, nullptr, {{kS, 1, 7, "no-mode-source"}}},
      {"a mode that is not defined", replaced(kDay, " day", " night"), kStandard,
       {{kS, 1, 16, "unknown-mode"}}},
      {"no mode name: the header takes the category's #cat for it",
       replaced(kDay, "standard day\n", "standard\n"), kStandard,
       {{kS, 1, 15, "missing-mode-name"}}},
      {"a byte-order mark before the mode source's first mode", kDay,
       "\xEF\xBB\xBF#modedef day\ncat align\n", {}},
      {"a link and a mode name, each one edit away",
       replaced(kDay, "standard day", "standrd dya"), kStandard,
       {{kS, 1, 7, "unknown-link"}, {kS, 1, 15, "unknown-mode"}}},
      {"a kind word that is none, CR LF line ends in the mode source", kDay,
       "#modedef day\r\ncat\r\n\tAlign\r\n", {{kM, 3, 2, "bad-kind-word"}}},

      // The groupings, as the run notices them.
      {"no grouping after the header", kHeader, kStandard, {{kS, 1, 16, "missing-grouping"}}},
      {"no alignment after the header category", kHeader + kHeaderCategory, kStandard,
       {{kS, 2, 37, "missing-grouping"}}},
      {"a first grouping that is no category", kHeader + "#align plan #aend\n", kStandard,
       {{kS, 2, 1, "expected-cat"}}},
      {"a stray word where an entry begins, after a tab",
       replaced(day(kHeaderCategory, {"08:01 Breakfast"}), "  #cat", "\tstray #cat"),
       kStandard, {{kS, 4, 2, "expected-cat"}}},
      {"a second grouping that is no alignment",
       kHeader + "#cat T S 08:00 08:05 x #cend\n#cat 08:01 y #cend\n", kStandard,
       {{kS, 3, 1, "expected-align"}}},
      {"a category with no #cend, its last word without a line end",
       kHeader + "#cat Daily Plan 08:00 08:05 waiting", kStandard,
       {{kS, 2, 1, "unclosed-category"}}},
      {"an alignment with no #aend that is not the last grouping",
       "#mode standard more\n#cat T S 08:00 08:05 x #cend\n#align plan #cat 08:01 w #cend\n"
       "#cat last #cend\n",
       "#modedef more\ncat align cat\n", {{kS, 3, 1, "unclosed-alignment"}}},
      {"an alignment whose entries run past the script's end",
       kHeader + "#cat T S 08:00 08:05 x #cend\n#align plan #cat a #cat b #aend x #cend\n",
       kStandard, {{kS, 3, 1, "entries-past-end"}}},

      // The groupings, where the mistake was made.
      {"an alignment with no #aend", replaced(kDay, "#aend\n", ""), kStandard,
       {{kS, 5, 24, "missing-aend"}}},
      {"an entry with no #cend before #aend",
       replaced(day(kHeaderCategory, {"08:01 Breakfast"}), " #cend\n#aend", "\n#aend"),
       kStandard, {{kS, 4, 23, "missing-cend"}}},
      {"a header category without its #cend",
       day("#cat Daily Plan 08:00 08:05 waiting", {"08:01 Walk"}), kStandard,
       {{kS, 2, 36, "missing-cend"}}},
      {"a #cend glued to the word before it",
       replaced(day(kHeaderCategory, {"08:01 Walk#cend", "08:03 Run"}), "Walk#cend #cend",
                "Walk#cend"),
       kStandard, {{kS, 4, 14, "glued-keyword"}}},
      {"a #cat glued to the mode's name", replaced(kDay, " day\n", " day"), kStandard,
       {{kS, 1, 16, "glued-keyword"}}},
      {"the link glued to the header's keyword",
       replaced(kDay, "#mode standard", "#modestandard"), kStandard,
       {{kS, 1, 1, "glued-keyword"}}},
      {"a category's #cat in another case",
       day("#Cat Daily Plan 08:00 08:05 waiting #cend"), kStandard,
       {{kS, 2, 1, "keyword-case"}}},
      {"an entry's #cend in capitals",
       replaced(day(kHeaderCategory, {"08:01 Walk"}), "Walk #cend", "Walk #CEND"), kStandard,
       {{kS, 4, 19, "keyword-case"}}},
      {"an #align one edit away",
       replaced(day(kHeaderCategory, {"08:01 Walk"}), "#align", "#alig"), kStandard,
       {{kS, 3, 1, "misspelled-keyword"}}},
      {"an #aend one edit away",
       replaced(day(kHeaderCategory, {"08:01 Walk"}), "#aend", "#aedn"), kStandard,
       {{kS, 5, 1, "misspelled-keyword"}}},
      {"an entry named #cat, then one with no #cend, then one that is whole",
       replaced(day(kHeaderCategory, {"#cat 08:01 a", "08:02 b", "08:03 c", "08:04 d"}),
                "b #cend", "b"),
       kStandard, {{kS, 5, 15, "missing-cend"}, {kS, 8, 1, "expected-cat"}}},
      {"three independent mistakes in one run",
       kHeader + "#cat Daily Plan 08:00 08:05 waiting\n#align plan\n"
                 "  #cat 08:01 Walk#cend\n  #cat 08:02 a\n  #cat 08:03 Run #cend\n#aend\n",
       kStandard,
       {{kS, 2, 36, "missing-cend"}, {kS, 4, 14, "glued-keyword"}, {kS, 5, 15, "missing-cend"}}},
      {"a refusal after a repair, then warnings",
       day("#cat Daily Plan 07:60 08:05 waiting", {"08:01 Walk", "08:01 Run"}), kStandard,
       {{kS, 2, 23, "endless-clock"},
        {kS, 2, 36, "missing-cend"},
        {kS, 4, 8, "unseen-entry"},
        {kS, 5, 8, "unseen-entry"}}},

      // Keywords written amiss in scripts that load: an error at the word,
      // whatever the load took it for.
      {"a header keyword one edit away, which the load never compares",
       replaced(kDay, "#mode", "#mdoe"), kStandard, {{kS, 1, 1, "misspelled-keyword"}}},
      {"an entry's #cat one edit away, taken for the #aend",
       replaced(kDay, "#cat 08:03", "#cta 08:03"), kStandard, {{kS, 5, 3, "misspelled-keyword"}}},
      {"an entry's #cat in capitals, taken for the #aend",
       replaced(kDay, "#cat 08:03", "#CAT 08:03"), kStandard, {{kS, 5, 3, "keyword-case"}}},
      {"an entry's #cat glued to its time, taken for the #aend",
       replaced(kDay, "#cat 08:03", "#cat08:03"), kStandard, {{kS, 5, 3, "glued-keyword"}}},
      {"an entry's #cend and the next #cat both one edit away",
       replaced(kDay, "Breakfast #cend\n  #cat", "Breakfast #cedn\n  #cta"), kStandard,
       {{kS, 4, 24, "misspelled-keyword"}, {kS, 5, 3, "misspelled-keyword"}}},
      {"a #cend glued to the text, then a #cat in capitals",
       replaced(day(kHeaderCategory, {"08:01 Eggs", "08:03 Walk", "08:04 Run"}),
                "Eggs #cend\n  #cat", "Eggs#cend\n  #CAT"),
       kStandard, {{kS, 4, 14, "glued-keyword"}, {kS, 5, 3, "keyword-case"}}},
      {"a #cend and a #cat glued into one word",
       replaced(kDay, "Breakfast #cend\n  #cat", "Breakfast #cend#cat"), kStandard,
       {{kS, 4, 24, "glued-keyword"}}},
      {"a keyword written amiss after a refusal and its repair",
       replaced(replaced(kDay, "waiting #cend", "waiting"), "#cat 08:03", "#cta 08:03"),
       kStandard, {{kS, 2, 36, "missing-cend"}, {kS, 5, 3, "misspelled-keyword"}}},
      // Words that are not surely keywords: the script stays as it was read.
      {"a #cat glued after a word, taken for the #aend: split, it would be refused",
       replaced(kDay, "#cat 08:03", "Run#cat 08:03"), kStandard, {{kS, 5, 11, "ignored-words"}}},
      {"a #cend one edit away before more text: what was meant after it is not certain",
       day(kHeaderCategory, {"08:01 Walk #cedn fast"}), kStandard,
       {{kS, 4, 19, "multi-word-text"}}},
      {"a #cat one edit away after the text, with no #cend before it",
       replaced(kDay, "Breakfast #cend\n  #cat", "Breakfast\n  #cta"), kStandard,
       {{kS, 5, 3, "multi-word-text"}}},

      // Scripts that load but play otherwise than meant.
      {"a start time that holds no time",
       day("#cat Daily Plan 8:00 08:05 waiting #cend", {"08:01 Breakfast"}), kStandard,
       {{kS, 2, 17, "no-time"}}},
      {"an end time that holds no time", day("#cat Daily Plan 08:00 8 waiting #cend"),
       kStandard, {{kS, 2, 23, "no-time"}}},
      {"an end that the clock never reaches",
       day("#cat Daily Plan 08:00 07:59 waiting #cend", {"08:01 Breakfast"}), kStandard,
       {{kS, 2, 23, "endless-clock"}}},
      {"a start time that is not all digits", day("#cat Daily Plan 07:5A 08:05 waiting #cend"),
       kStandard, {{kS, 2, 17, "odd-time"}, {kS, 2, 23, "endless-clock"}}},
      {"an entry time that is not all digits, shown where playback reads it",
       day("#cat Daily Plan 07:57 08:05 waiting #cend", {"07:4C Late"}), kStandard,
       {{kS, 4, 8, "odd-time"}}},
      {"no clock when the start equals the end",
       day("#cat Daily Plan 08:00 08:00 waiting #cend", {"08:00 Now", "08:01 Later"}),
       kStandard, {{kS, 2, 23, "no-minute"}}},
      {"entries never shown: the end minute, an hour past the end, a minute of 60, a short "
       "time",
       day(kHeaderCategory, {"08:05 Late", "09:01 Later", "08:60 Odd", "8:01 Short", "08:04 Last"}),
       kStandard,
       {{kS, 4, 8, "unseen-entry"},
        {kS, 5, 8, "unseen-entry"},
        {kS, 6, 8, "unseen-entry"},
        {kS, 7, 8, "unseen-entry"}}},
      {"an entry with no time and no text that the clock reaches",
       day("#cat Daily Plan #c:nd #c:ne waiting #cend", {""}), kStandard,
       {{kS, 2, 17, "odd-time"}, {kS, 2, 23, "odd-time"}, {kS, 4, 3, "empty-entry"}}},
      {"an entry with no text", day(kHeaderCategory, {"08:01"}), kStandard,
       {{kS, 4, 3, "no-entry-text"}}},
      {"a header category with no opening text",
       day("#cat Daily Plan 08:00 08:05 #cend", {"08:01 Walk"}), kStandard,
       {{kS, 2, 1, "no-opening-text"}}},
      {"an entry text of several words", day(kHeaderCategory, {"08:01 Walk the dog"}),
       kStandard, {{kS, 4, 19, "multi-word-text"}}},
      {"an #aend typed for an entry's #cend",
       replaced(day(kHeaderCategory, {"08:01 Walk", "08:03 Run"}), "Walk #cend", "Walk #aend"),
       kStandard, {{kS, 4, 19, "aend-for-cend"}}},
      {"three entries at the same minute: the first two are never seen",
       day(kHeaderCategory, {"08:01 Walk", "08:01 Run", "08:01 Jog", "08:03 Rest"}), kStandard,
       {{kS, 4, 14, "hidden-entry"}, {kS, 5, 14, "hidden-entry"}}},
      {"a text wider than the blanks before each entry",
       day(kHeaderCategory, {"08:01 " + std::string(39, 'w'), "08:02 short",
                             "08:03 " + std::string(38, 'x'), "08:04 y"}),
       kStandard, {{kS, 4, 14, "wide-text"}}},
      {"words after the last grouping, CR LF line ends",
       crlf(day(kHeaderCategory, {"08:01 Breakfast"}, "more words\n")), kStandard,
       {{kS, 6, 1, "ignored-words"}}},
      {"one word after the last grouping, without a line end", kDay + "more", kStandard,
       {{kS, 7, 1, "ignored-words"}}},
      {"a title of two words shifts the header's items",
       day("#cat Daily Plan Two 08:00 08:05 waiting #cend", {"08:01 Walk"}), kStandard,
       {{kS, 2, 17, "no-time"}, {kS, 2, 33, "header-item-count"}}},
      {"an opening text of two words",
       day("#cat Daily Plan 08:00 08:05 waiting here #cend", {"08:01 Walk"}), kStandard,
       {{kS, 2, 37, "multi-word-opening-text"}}},
      {"a header category without its times", day("#cat Daily #cend"), kStandard,
       {{kS, 2, 1, "header-items"}}},
      {"a first grouping that is an alignment",
       "#mode standard solo\n#align plan #cat 08:01 a #cend #aend\n", kStandard,
       {{kS, 2, 1, "no-header-category"}}},
      {"a second grouping that is a category",
       "#mode standard late\n#cat Daily Plan 08:00 08:05 waiting #cend\n#cat more #cend\n"
       "#align plan #cat 08:01 a #cend #cat 08:02 b #cend #aend\n",
       kStandard, {{kS, 3, 1, "no-schedule"}}},
  };
  return cases;
}

TEST(CheckFindingsTest, EachScriptGivesItsFindingsAtTheirPlaces) {
  for (const ScriptCase& c : scriptCases()) {
    SCOPED_TRACE(c.label);
    const jtqCheckReport report = checkTexts(c.script, c.modeSource);
    EXPECT_EQ(shown(report), shown(c.findings));
    expectLevelsOfTheTable(report);
    // A run refuses every script that gets an error, and only those but
    // for a keyword written amiss, which a load may take for another word.
    EXPECT_TRUE(report.refused ? hasError(report)
                               : !hasError(report, {"glued-keyword", "keyword-case",
                                                    "misspelled-keyword"}));
  }
}

TEST(CheckFindingsTest, AnIgnoredCodeLeavesTheOtherFindingsAsTheyAre) {
  // Each code that a case draws, ignored in its check: its findings go,
  // every other stays as it was, and the verdict with it.
  for (const ScriptCase& c : scriptCases()) {
    SCOPED_TRACE(c.label);
    const jtqTextSource modeSource =
        c.modeSource != nullptr ? jtqTextSource::memory(c.modeSource, kM) : jtqTextSource();
    const jtqCheckReport all = checkScript(jtqTextSource::memory(c.script, kS), kS, modeSource, kM);
    std::vector<std::string> codes;
    for (const jtqCheckFinding& finding : all.findings) {
      if (std::find(codes.begin(), codes.end(), finding.code) == codes.end()) {
        codes.push_back(finding.code);
      }
    }
    for (const std::string& code : codes) {
      jtqCheckOptions options;
      options.ignored = {code};
      const jtqCheckReport some =
          checkScript(jtqTextSource::memory(c.script, kS), kS, modeSource, kM, options);
      jtqCheckReport expected = all;
      expected.findings.clear();
      for (const jtqCheckFinding& finding : all.findings) {
        // An error is still looked for: the repairs after it need it.
        if (finding.code != code || finding.severity == jtqSeverity::Error) {
          expected.findings.push_back(finding);
        }
      }
      EXPECT_EQ(shown(some), shown(expected)) << "ignoring " << code;
      EXPECT_EQ(some.refused, all.refused) << "ignoring " << code;
    }
  }
}

// A day of `count` entries, each one's "#cend" glued to its text: one
// certain repair after another.
std::string dayOfGluedEnds(int count) {
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back("08:01 a" + std::to_string(i) + "#cend");
  }
  std::string script = day(kHeaderCategory, entries);
  for (std::size_t at; (at = script.find("#cend #cend")) != std::string::npos;) {
    script.replace(at, 11, "#cend");
  }
  return script;
}

TEST(CheckFindingsTest, TheCheckStopsAfterTheMostErrors) {
  // More certain repairs than the check gives.
  const std::string script = dayOfGluedEnds(kMaxCheckErrors + 5);
  const jtqCheckReport report = checkTexts(script, kStandard);
  ASSERT_EQ(report.findings.size(), static_cast<std::size_t>(kMaxCheckErrors));
  EXPECT_EQ(shown(report).back(), shown(kS, kMaxCheckErrors + 3, 14, "glued-keyword"));
}

TEST(CheckFindingsTest, TheMostErrorsCanBeAskedOrLifted) {
  const std::string script = dayOfGluedEnds(kMaxCheckErrors + 5);
  struct Case {
    const char* what;
    int maxErrors;
    std::size_t errors;
    bool capped;
  } cases[] = {
      {"three", 3, 3, true},
      {"the default", kMaxCheckErrors, kMaxCheckErrors, true},
      {"no limit: every error, the last uncapped", 0, kMaxCheckErrors + 5, false},
      {"more than there are", kMaxCheckErrors + 6, kMaxCheckErrors + 5, false},
  };
  for (const Case& c : cases) {
    jtqCheckOptions options;
    options.maxErrors = c.maxErrors;
    const jtqCheckReport report = checkScript(jtqTextSource::memory(script, kS), kS,
                                              jtqTextSource::memory(kStandard, kM), kM, options);
    // Repairs that all succeed let the script load: its warnings follow.
    std::vector<jtqCheckFinding> errors;
    for (const jtqCheckFinding& finding : report.findings) {
      if (finding.severity == jtqSeverity::Error) errors.push_back(finding);
    }
    EXPECT_EQ(errors.size(), c.errors) << c.what;
    EXPECT_EQ(report.capped, c.capped) << c.what;
    ASSERT_FALSE(errors.empty()) << c.what;
    const std::vector<jtqCheckNote>& notes = errors.back().notes;
    const bool saysSo = !notes.empty() && notes.back().text == "too many errors: the check stops here";
    EXPECT_EQ(saysSo, c.capped) << c.what;
  }
}

TEST(CheckFindingsTest, KeywordsWrittenAmissInAScriptThatLoadsCountAmongTheMostErrors) {
  // A refusal whose repair lets the script load, then two keywords written
  // amiss in what loads: the header's and an entry's "#cat".
  const std::string script =
      replaced(replaced(replaced(kDay, "waiting #cend", "waiting"), "#cat 08:03", "#cta 08:03"),
               "#mode", "#mdoe");
  struct Case {
    int maxErrors;
    std::vector<Expected> findings;
  } cases[] = {
      {0, {{kS, 1, 1, "misspelled-keyword"}, {kS, 2, 36, "missing-cend"},
           {kS, 5, 3, "misspelled-keyword"}}},
      {3, {{kS, 1, 1, "misspelled-keyword"}, {kS, 2, 36, "missing-cend"},
           {kS, 5, 3, "misspelled-keyword"}}},
      // The one left out: what it costs is a warning of its own.
      {2, {{kS, 1, 1, "misspelled-keyword"}, {kS, 2, 36, "missing-cend"},
           {kS, 5, 8, "ignored-words"}}},
      {1, {{kS, 2, 36, "missing-cend"}}},
  };
  for (const Case& c : cases) {
    jtqCheckOptions options;
    options.maxErrors = c.maxErrors;
    const jtqCheckReport report = checkScript(jtqTextSource::memory(script, kS), kS,
                                              jtqTextSource::memory(kStandard, kM), kM, options);
    EXPECT_EQ(shown(report), shown(c.findings)) << "at most " << c.maxErrors;
  }
}

// Each finding of `report` with its message and its notes, one line each.
std::vector<std::string> writtenOut(const jtqCheckReport& report) {
  std::vector<std::string> lines;
  for (const jtqCheckFinding& f : report.findings) {
    lines.push_back(shown(f.place.file, f.place.line, f.place.column, f.code) + " " + f.message);
    for (const jtqCheckNote& note : f.notes) {
      lines.push_back("  " + shown(note.place.file, note.place.line, note.place.column, "note") +
                      " " + note.text);
    }
  }
  return lines;
}

TEST(CheckFindingsTest, AWarningThatComesOnceAnEntryNamesTheWordsWhereTheFileHoldsThem) {
  // Its texts are made from the words of the load it was found in, its
  // places are the file's: after a repair that split a word, the two differ.
  struct Case {
    const char* label;
    std::string script;
    std::vector<std::string> lines;
  } cases[] = {
      {"two entries at one minute",
       day(kHeaderCategory, {"08:01 Walk", "08:01 Run", "08:03 Rest"}),
       {"s.jtq:4:14 [hidden-entry] the entry \"08:01 Walk\" is never seen: at 08:01, the entry "
        "\"08:01 Run\" is shown after it in the same minute",
        "  s.jtq:5:14 [note] the entry \"Run\" shown after it"}},
      {"after a repair that split a word before them",
       replaced(day(kHeaderCategory, {"08:01 Walk#cend", "08:02 Run", "08:02 Jog"}),
                "Walk#cend #cend", "Walk#cend"),
       {"s.jtq:4:14 [glued-keyword] \"Walk#cend\" is \"#cend\" glued to \"Walk\"; a blank "
        "between them was surely meant",
        "  s.jtq:7:1 [note] \"#cat\" expected here, where category 3 of the alignment \"plan\" "
        "begins; found \"#aend\"",
        "s.jtq:5:14 [hidden-entry] the entry \"08:02 Run\" is never seen: at 08:02, the entry "
        "\"08:02 Jog\" is shown after it in the same minute",
        "  s.jtq:6:14 [note] the entry \"Jog\" shown after it"}},
      {"before and after a repair that split a word between them",
       replaced(day(kHeaderCategory,
                    {"08:01 Walk", "08:01 Run", "08:02 Rest#cend", "08:03 Jog", "08:03 Hop"}),
                "Rest#cend #cend", "Rest#cend"),
       {"s.jtq:4:14 [hidden-entry] the entry \"08:01 Walk\" is never seen: at 08:01, the entry "
        "\"08:01 Run\" is shown after it in the same minute",
        "  s.jtq:5:14 [note] the entry \"Run\" shown after it",
        "s.jtq:6:14 [glued-keyword] \"Rest#cend\" is \"#cend\" glued to \"Rest\"; a blank "
        "between them was surely meant",
        "  s.jtq:9:1 [note] \"#cat\" expected here, where category 5 of the alignment \"plan\" "
        "begins; found \"#aend\"",
        "s.jtq:7:14 [hidden-entry] the entry \"08:03 Jog\" is never seen: at 08:03, the entry "
        "\"08:03 Hop\" is shown after it in the same minute",
        "  s.jtq:8:14 [note] the entry \"Hop\" shown after it"}},
      {"a wide text hidden at once: the hidden entry first, as it was found first",
       day(kHeaderCategory, {"08:01 " + std::string(39, 'w'), "08:01 short"}),
       {"s.jtq:4:14 [hidden-entry] the entry \"08:01 " + std::string(34, 'w') +
            "...\" is never seen: at 08:01, the entry \"08:01 short\" is shown after it in "
            "the same minute",
        "  s.jtq:5:14 [note] the entry \"short\" shown after it",
        "s.jtq:4:14 [wide-text] the text \"" + std::string(39, 'w') +
            "\" is 39 characters wide, more than the 38 blanks that playback writes before "
            "each entry: its tail stays on the screen behind the shorter text \"short\" that "
            "follows it"}},
      {"an entry's time not in digits, and an entry without text",
       day(kHeaderCategory, {"/B:02 Walk", "08:01"}),
       {"s.jtq:4:8 [odd-time] the entry's time \"/B:02\" is not hh:mm in digits: playback reads "
        "each character as its code minus 48, so the entry is shown at 08:02",
        "s.jtq:5:3 [no-entry-text] the entry has no text: at 08:01 playback shows \"#cend\""}},
      {"an entry without time and text that the clock reaches",
       day("#cat Daily Plan #c:nd #c:ne waiting #cend", {""}),
       {"s.jtq:2:17 [odd-time] the start time \"#c:nd\" is not hh:mm in digits: playback reads "
        "each character as its code minus 48, so the clock starts at -79:672",
        "s.jtq:2:23 [odd-time] the end time \"#c:ne\" is not hh:mm in digits: playback reads "
        "each character as its code minus 48, so the clock ends at -79:673",
        "s.jtq:4:3 [empty-entry] the entry has no time and no text: when the clock shows "
        "\"#cend\", playback reports \"queried index is too high : 20\""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(writtenOut(checkTexts(c.script, kStandard)), c.lines) << c.label;
  }
}

// Playback meets the entries by minute, the check gives its findings in
// file order: each hidden entry names the entry that hides it and keeps
// its place among the warnings found with it in playback's order.
TEST(CheckFindingsTest, WarningsFoundInTheOrderOfPlaybackComeInFileOrder) {
  const std::string wide(40, 'w');
  const std::string script = day("#cat Daily Plan 08:00 08:15 waiting #cend",
                                 {"08:02 A", "08:01 B", "08:02 C", "08:01 " + wide, "08:0: E"});
  const std::vector<std::string> expected{
      "s.jtq:4:14 [hidden-entry] the entry \"08:02 A\" is never seen: at 08:02, the entry "
      "\"08:02 C\" is shown after it in the same minute",
      "  s.jtq:6:14 [note] the entry \"C\" shown after it",
      "s.jtq:5:14 [hidden-entry] the entry \"08:01 B\" is never seen: at 08:01, the entry "
      "\"08:01 " + wide.substr(0, 34) + "...\" is shown after it in the same minute",
      "  s.jtq:7:14 [note] the entry \"" + wide + "\" shown after it",
      "s.jtq:7:14 [wide-text] the text \"" + wide +
          "\" is 40 characters wide, more than the 38 blanks that playback writes before each "
          "entry: its tail stays on the screen behind the shorter text \"A\" that follows it",
      "s.jtq:8:8 [odd-time] the entry's time \"08:0:\" is not hh:mm in digits: playback reads "
      "each character as its code minus 48, so the entry is shown at 08:10"};
  EXPECT_EQ(writtenOut(checkTexts(script, kStandard)), expected);
}

// ---------------------------------------------------------------------------
// The mode source on its own

struct ModeSourceCase {
  const char* label;
  std::string modeSource;
  std::vector<Expected> findings;
};

const std::vector<ModeSourceCase>& modeSourceCases() {
  static const std::vector<ModeSourceCase> cases = {
      {"the shipped kinds", kStandard, {}},
      {"an empty mode source", "", {}},
      {"a mode defined twice, one without kinds, a word that is no kind",
       "#modedef day\ncat align\n#modedef day\ncat\n#modedef empty\n#modedef odd cat row\n",
       {{kM, 3, 10, "mode-defined-twice"}, {kM, 5, 10, "empty-mode"}, {kM, 6, 18, "not-a-kind"}}},
      {"kind words in another case or one edit away, and one glued to another",
       "#modedef odd Cat alig\n  cta catalign\n",
       {{kM, 1, 14, "misspelled-kind"}, {kM, 1, 18, "misspelled-kind"},
        {kM, 2, 3, "misspelled-kind"}, {kM, 2, 7, "not-a-kind"}}},
      {"a mode defined twice alike", "#modedef day cat align\n#modedef day cat align\n",
       {{kM, 2, 10, "mode-defined-twice"}}},
      {"a mode defined three times: said once, at its second definition",
       "#modedef day cat align\n#modedef day cat\n#modedef day align\n",
       {{kM, 2, 10, "mode-defined-twice"}}},
  };
  return cases;
}

TEST(CheckFindingsTest, EachModeSourceGivesItsFindingsAtTheirPlaces) {
  for (const ModeSourceCase& c : modeSourceCases()) {
    SCOPED_TRACE(c.label);
    const jtqCheckReport report = checkModeSourceText(c.modeSource);
    EXPECT_EQ(shown(report), shown(c.findings));
    expectLevelsOfTheTable(report);
    EXPECT_FALSE(report.refused);
  }
}

// A kind word written amiss is replaced by the kind it surely is, and only
// that word.
TEST(CheckFindingsTest, AKindWordWrittenAmissHasItsKindAsItsRepair) {
  struct Case {
    const char* word;
    const char* kind;
  } cases[] = {{"Cat", "cat"}, {"ALIGN", "align"}, {"cta", "cat"}, {"aling", "align"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const jtqCheckReport report =
        checkModeSourceText(std::string("#modedef day cat ") + c.word + "\n");
    ASSERT_EQ(report.findings.size(), 1u);
    const jtqCheckFinding& typo = report.findings[0];
    EXPECT_EQ(typo.code, "misspelled-kind");
    ASSERT_EQ(typo.fix.size(), 1u);
    EXPECT_EQ(typo.fix[0].text, c.kind);
    EXPECT_EQ(shown(typo.fix[0].place.file, typo.fix[0].place.line, typo.fix[0].place.column, ""),
              shown(kM, 1, 18, ""));
    EXPECT_EQ(typo.fix[0].place.length, static_cast<std::int64_t>(std::string(c.word).size()));
  }
}

// ---------------------------------------------------------------------------
// Files that cannot be read as texts: the one table that is about files.

struct FileCase {
  const char* label;
  bool modeSourceAlone;  // checked as a mode source on its own
  // "missing", "directory", "unreadable", "fifo" (a named pipe), or
  // "script": a script that plays, whose mode source is a named pipe.
  const char* made;
  const char* code;
  std::int64_t column = 1;  // of the finding, on line 1
};

// Makes `path` a named pipe; false where there are none.
bool makeNamedPipe(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  return mkfifo(path.c_str(), 0600) == 0;
#endif
}

const FileCase kFileCases[] = {
    {"a script that does not exist", false, "missing", "no-such-file"},
    {"a script that is a directory", false, "directory", "directory"},
    {"a script that fails its read", false, "unreadable", "unreadable-file"},
    {"a mode source that does not exist", true, "missing", "no-such-file"},
    {"a mode source that is a directory", true, "directory", "directory"},
    {"a mode source that fails its read", true, "unreadable", "unreadable-file"},
    {"a script that is a named pipe", false, "fifo", "not-a-file"},
    {"a mode source that is a named pipe", true, "fifo", "not-a-file"},
    {"a script whose mode source is a named pipe", false, "script", "mode-source-not-a-file",
     7},
};

TEST(CheckFindingsTest, FilesThatCannotBeReadAreFindingsOfTheWholeFile) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.label);
    const jtqTempDir dir;
    const char* const name = c.modeSourceAlone ? kM : kS;
    std::string path = dir.pathOf(name);
    if (std::string(c.made) == "directory") {
      std::filesystem::create_directory(path);
    } else if (std::string(c.made) == "unreadable") {
      if (unreadableFile() == nullptr) continue;  // no such file here
      path = unreadableFile();
    } else if (std::string(c.made) == "fifo") {
      if (!makeNamedPipe(path)) continue;  // no named pipes here
    }
    std::string modeSourcePath = dir.pathOf(kM + std::string(".kinds"));
    if (std::string(c.made) == "script") {
      path = dir.write(name, kDay);
      if (!makeNamedPipe(modeSourcePath)) continue;
    } else {
      dir.write(kM + std::string(".kinds"), kStandard);
    }
    const jtqCheckReport report = c.modeSourceAlone
                                      ? checkModeSource(jtqTextSource::file(path), name)
                                      : checkScript(jtqTextSource::file(path), name,
                                                    jtqTextSource::file(modeSourcePath), kM);
    EXPECT_EQ(shown(report), std::vector<std::string>{shown(name, 1, c.column, c.code)});
    expectLevelsOfTheTable(report);
    EXPECT_TRUE(report.refused);
  }
}

// ---------------------------------------------------------------------------
// What the bytes of a text show whether or not it loads, added to the check
// by `jtq --check` and by the server alike: the texts in memory, checked as
// both check them.

struct BytesCase {
  const char* label;
  std::string text;
  bool modeSourceAlone;  // checked as a mode source on its own
  bool ownModeSource;    // the script's folder holds a standard.jtq of its own
  std::vector<Expected> findings;
};

const std::vector<BytesCase>& bytesCases() {
  static const std::vector<BytesCase> cases = {
      {"a script without such bytes", kDay, false, false, {}},
      {"a byte-order mark at the script's start", "\xEF\xBB\xBF" + kDay, false, false,
       {{kS, 1, 1, "byte-order-mark"}}},
      {"a byte-order mark at the mode source's start", "\xEF\xBB\xBF" + std::string(kStandard),
       true, false, {{kM, 1, 1, "byte-order-mark"}}},
      {"a no-break space inside an entry's text",
       day(kHeaderCategory, {"08:01 Walk\xC2\xA0" "far"}), false, false,
       {{kS, 4, 18, "look-alike-space"}}},
      {"a line that begins as a comment would, after the last grouping",
       day(kHeaderCategory, {"08:01 Walk"}, "  // done\n"), false, false,
       {{kS, 6, 3, "ignored-words"}, {kS, 6, 3, "no-comments"}}},
      {"a line that begins with one slash is no comment",
       day(kHeaderCategory, {"08:01 Walk"}, "/done\n"), false, false,
       {{kS, 6, 1, "ignored-words"}}},
      {"a line of the mode source that begins with a semicolon",
       std::string(kStandard) + ";late\n", true, false, {{kM, 7, 1, "not-a-kind"},
       {kM, 7, 1, "no-comments"}}},
      {"a script beside a standard.jtq of its own", kDay, false, true,
       {{kS, 1, 1, "own-mode-source"}}},
  };
  return cases;
}

TEST(CheckFindingsTest, WhatTheBytesOfATextShowIsAddedToItsFindings) {
  for (const BytesCase& c : bytesCases()) {
    SCOPED_TRACE(c.label);
    const jtqTempDir dir;
    std::string name = c.modeSourceAlone ? kM : kS;
    if (c.ownModeSource) {
      dir.write(kM, kStandard);
      name = dir.pathOf(kS);
    }
    const jtqTextSource text = jtqTextSource::memory(c.text, name);
    jtqCheckReport report =
        c.modeSourceAlone ? checkModeSource(text, name)
                          : checkScript(text, name, jtqTextSource::memory(kStandard, kM), kM);
    if (!c.modeSourceAlone) addOwnModeSourceFinding(report, name);
    addFileFindings(report, text, name);
    report.findings.renameFile(name, c.modeSourceAlone ? kM : kS);
    EXPECT_EQ(shown(report), shown(c.findings));
    expectLevelsOfTheTable(report);
    EXPECT_EQ(report.refused, hasError(report));
  }
}

// ---------------------------------------------------------------------------
// Every code of the table is given by some row above.

// The codes that no row gives, each for its reason.
const char* const kCodesNoRowGives[] = {
    // A file that changes between the two passes over it: end to end only,
    // since the rows' files hold still.
    "changed-script",
    "changed-mode-source",
    // Defences: the mode source's passes never make a kind of neither
    // sort, and the load reports every refusal.
    "corrupt-kind",
    "no-report",
};

TEST(CheckFindingsTest, EveryCodeOfTheTableIsGivenByARow) {
  std::set<std::string> given;
  for (const ScriptCase& c : scriptCases()) {
    for (const Expected& e : c.findings) given.insert(e.code);
  }
  for (const ModeSourceCase& c : modeSourceCases()) {
    for (const Expected& e : c.findings) given.insert(e.code);
  }
  for (const FileCase& c : kFileCases) given.insert(c.code);
  for (const BytesCase& c : bytesCases()) {
    for (const Expected& e : c.findings) given.insert(e.code);
  }

  std::set<std::string> exempt;
  for (const char* code : kCodesNoRowGives) {
    EXPECT_NE(findingRowOfCode(code), nullptr) << code << " is no code of the table";
    EXPECT_EQ(given.count(code), 0u) << code << " is given by a row: take it off the list";
    exempt.insert(code);
  }
  for (std::size_t i = 0; i < kFindingTableSize; ++i) {
    const jtqFindingRow& row = kFindingTable[i];
    if (row.level == jtqFindingLevel::Note || exempt.count(row.code) > 0) continue;
    EXPECT_EQ(given.count(row.code), 1u) << "no row gives " << row.code;
  }
}

}  // namespace
