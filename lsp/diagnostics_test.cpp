/*
 * Checks how findings made by hand become an editor's diagnostics and quick fixes. Small helpers
 * build the findings, the two input files and the expected JSON; the first tests read single
 * fields of the parsed tree, while the later ones compare whole texts byte for byte, for one
 * writer and for several threads. The tests share two constant texts and otherwise build their own
 * reports, so their order does not matter. The expected columns are counted by hand from those
 * texts, so a change to either text moves numbers in many tests.
 */
#include "lsp/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

const std::string kScriptText =
    "#mode standard day\r\n"
    "#cat P\xC3\xA0n Day 08:00 07:30 x #cend\r\n"
    "#align plan\r\n"
    "  #cat 08:01 Tea\r\n"
    "#aend\r\n";
const std::string kModeSourceText = "#modedef day\ncat lign\n";

// The order is part of the input: the entry at index 0 is the document, and a finding in any other
// is shown at the document's start. The entries point to the constants above, so the returned
// vector stays valid. No layout is given, so the diagnostics make their own.
std::vector<jtqFindingFile> files() {
  return {{"s.jtq", "file:///w/s.jtq", &kScriptText},
          {"standard.jtq", "file:///w/standard.jtq", &kModeSourceText}};
}

// Lines and columns count from 1, and columns and lengths are in bytes; a length of 0 names a
// point between characters.
jtqSourcePlace at(const char* file, std::int64_t line, std::int64_t column, std::int64_t length) {
  return {file, line, column, length};
}

json range(std::int64_t line, std::int64_t from, std::int64_t endLine, std::int64_t to) {
  return {{"start", {{"line", line}, {"character", from}}},
          {"end", {{"line", endLine}, {"character", to}}}};
}

// Notes and fix stay empty, so a test that wants related information or a quick fix must add them
// itself.
jtqCheckFinding finding(jtqSeverity severity, const char* code, jtqSourcePlace place,
                        const char* message) {
  jtqCheckFinding f;
  f.severity = severity;
  f.code = code;
  f.place = std::move(place);
  f.message = message;
  return f;
}

// Each finding at its word, in the editor's units: "07:30" follows a
// two-byte character, so its column in bytes is one more than in UTF-16
// units, on lines that end in CR LF.
TEST(Diagnostics, AFindingInTheDocumentIsAtItsWordWithItsNotes) {
  jtqCheckReport report;
  report.findings.push_back(
      finding(jtqSeverity::Warning, "endless-clock", at("s.jtq", 2, 21, 5), "never reached"));
  jtqCheckFinding missing =
      finding(jtqSeverity::Error, "missing-cend", at("s.jtq", 4, 17, 0), "\"#cend\" is missing");
  missing.notes.push_back({at("s.jtq", 4, 3, 4), "opened here"});
  report.findings.push_back(missing);

  const json got = diagnosticsOf(report, files());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["range"], range(1, 19, 1, 24));
  EXPECT_EQ(got[0]["severity"], 2);
  EXPECT_EQ(got[0]["code"], "endless-clock");
  EXPECT_EQ(got[0]["source"], "jtq");
  EXPECT_EQ(got[0]["message"], "never reached");
  // With no notes and a place in the document the key is left out, not written as an empty array.
  EXPECT_FALSE(got[0].contains("relatedInformation"));

  EXPECT_EQ(got[1]["range"], range(3, 16, 3, 16));
  EXPECT_EQ(got[1]["severity"], 1);
  EXPECT_EQ(got[1]["relatedInformation"],
            json::array({{{"location", {{"uri", "file:///w/s.jtq"}, {"range", range(3, 2, 3, 6)}}},
                          {"message", "opened here"}}}));
}

// A finding that lies in the mode source is shown at the document's start,
// led by its place, with its place first among the related information.
TEST(Diagnostics, AFindingInAnotherFileIsAtTheStartWithItsPlace) {
  jtqCheckReport report;
  report.findings.push_back(
      finding(jtqSeverity::Error, "bad-kind-word", at("standard.jtq", 2, 5, 4), "no kind"));
  const json got = diagnosticsOf(report, files());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["range"], range(0, 0, 0, 0));
  EXPECT_EQ(got[0]["message"], "standard.jtq:2:5: no kind");
  // The related message has no "standard.jtq:2:5: " before it, since its location already says
  // where it is.
  EXPECT_EQ(got[0]["relatedInformation"],
            json::array({{{"location",
                           {{"uri", "file:///w/standard.jtq"}, {"range", range(1, 4, 1, 8)}}},
                          {"message", "no kind"}}}));
}

TEST(Diagnostics, AFindingOfTheWholeFileIsAnEmptyRangeAtItsStart) {
  jtqCheckReport report;
  report.findings.push_back(
      finding(jtqSeverity::Error, "no-such-file", at("s.jtq", 1, 1, 0), "there is no such file"));
  EXPECT_EQ(diagnosticsOf(report, files())[0]["range"], range(0, 0, 0, 0));
  // An empty report still has to give an array, not null.
  EXPECT_EQ(diagnosticsOf({}, files()), json::array());
}

struct FixCase {
  const char* name;
  std::vector<jtqFixEdit> fix;
  const char* title;
};

// Each certain repair is one quick fix, named by what it does, with its
// edits in the editor's units; findings without a repair give none.
TEST(Diagnostics, QuickFixesAreTheRepairsWhereAsked) {
  // Only the title drops the blanks around an inserted text; the edit keeps " #cend" whole, or the
  // keyword would be glued to "Tea". Only the first letter of the whole title is raised, so the
  // second edit's "insert" stays small.
  const std::vector<FixCase> cases = {
      {"insertion", {{at("s.jtq", 4, 17, 0), " #cend"}}, "Insert \"#cend\""},
      {"replacement", {{at("s.jtq", 4, 3, 4), "#cat"}}, "Replace with \"#cat\""},
      {"blank", {{at("s.jtq", 4, 5, 0), " "}}, "Insert a blank"},
      {"deletion", {{at("s.jtq", 4, 3, 4), ""}}, "Delete"},
      {"two edits", {{at("s.jtq", 4, 3, 4), "#cat"}, {at("s.jtq", 4, 17, 0), " #cend"}},
       "Replace with \"#cat\"; insert \"#cend\""},
  };
  for (const FixCase& c : cases) {
    jtqCheckReport report;
    jtqCheckFinding repaired =
        finding(jtqSeverity::Error, "missing-cend", at("s.jtq", 4, 3, 14), "repair me");
    repaired.fix = c.fix;
    // This finding comes first and has no fix, so finding "missing-cend" at index 0 of the actions
    // shows that it was passed over.
    report.findings.push_back(
        finding(jtqSeverity::Warning, "endless-clock", at("s.jtq", 2, 21, 5), "no repair"));
    report.findings.push_back(repaired);

    // The range asked for is a bare cursor inside the finding, which covers characters 2 to 16 of
    // that line.
    const json actions = quickFixesOf(report, files(), range(3, 4, 3, 4));
    ASSERT_EQ(actions.size(), 1u) << c.name;
    EXPECT_EQ(actions[0]["title"].get<std::string>(), c.title) << c.name;
    EXPECT_EQ(actions[0]["kind"], "quickfix") << c.name;
    EXPECT_EQ(actions[0]["diagnostics"][0]["code"], "missing-cend") << c.name;
    const json& edits = actions[0]["edit"]["changes"]["file:///w/s.jtq"];
    ASSERT_EQ(edits.size(), c.fix.size()) << c.name;
    for (std::size_t i = 0; i < c.fix.size(); ++i) {
      const jtqSourcePlace& place = c.fix[i].place;
      EXPECT_EQ(edits[i]["range"],
                range(place.line - 1, place.column - 1, place.line - 1,
                      place.column - 1 + place.length))
          << c.name;
      EXPECT_EQ(edits[i]["newText"], c.fix[i].text) << c.name;
    }
    // Elsewhere in the document, no quick fix.
    EXPECT_EQ(quickFixesOf(report, files(), range(1, 0, 1, 2)), json::array()) << c.name;
  }
}

}  // namespace

namespace {

// The words a message quotes from a script are shown in their visible
// form: no control byte reaches the editor's display.
TEST(Diagnostics, MessagesShowControlBytesVisibly) {
  jtqCheckReport report;
  jtqCheckFinding glued = finding(jtqSeverity::Error, "glued-keyword", at("s.jtq", 2, 1, 4),
                                  "\"#cat\x1b]0;x\x07\" is glued, P\xC3\xA0n");
  // 0x7F is a control byte and 0xFF can never occur in UTF-8; both must come out as escapes, while
  // the valid two-byte character in the message above stays as it is.
  glued.notes.push_back({at("s.jtq", 2, 1, 4), "note \x7f\xff"});
  report.findings.push_back(glued);
  const json got = diagnosticsOf(report, files());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["message"], "\"#cat\\x1B]0;x\\x07\" is glued, P\xC3\xA0n");
  EXPECT_EQ(got[0]["relatedInformation"][0]["message"], "note \\x7F\\xFF");
}

}  // namespace

namespace {

json related(const char* uri, const json& where, const char* message) {
  return {{"location", {{"uri", uri}, {"range", where}}}, {"message", message}};
}

// The published text is byte for byte the dump of the diagnostics' tree,
// whether the document's layout is given or made: printable messages with
// quotes, control bytes, UTF-8, notes in the document, in the mode source
// and in a file of no layout.
TEST(Diagnostics, TheTextIsTheDumpOfTheTree) {
  jtqCheckReport report;
  jtqCheckFinding hidden = finding(jtqSeverity::Warning, "hidden-entry", at("s.jtq", 4, 14, 3),
                                   "the entry \"08:01 Tea\" is never seen \\ here");
  hidden.notes.push_back({at("s.jtq", 2, 21, 5), "shown \"after\" it"});
  // This name is none of the files given, so the name itself serves as the URI and, with no text
  // to count in, columns are just lowered by one: column 2, length 4 becomes 1 to 5.
  hidden.notes.push_back({at("elsewhere.jtq", 3, 2, 4), "and here"});
  report.findings.push_back(hidden);
  report.findings.push_back(
      finding(jtqSeverity::Error, "glued-keyword", at("s.jtq", 4, 3, 4), "\"#cat\x1b\" is glued"));
  // Four bytes but three characters, hence the range 5 to 8.
  report.findings.push_back(
      finding(jtqSeverity::Warning, "odd-text", at("s.jtq", 2, 6, 4), "P\xC3\xA0n is odd"));
  report.findings.push_back(
      finding(jtqSeverity::Error, "bad-kind-word", at("standard.jtq", 2, 5, 4), "no \"kind\""));

  json expected = json::array();
  expected.push_back({{"code", "hidden-entry"},
                      {"message", "the entry \"08:01 Tea\" is never seen \\ here"},
                      {"range", range(3, 13, 3, 16)},
                      {"relatedInformation",
                       {related("file:///w/s.jtq", range(1, 19, 1, 24), "shown \"after\" it"),
                        related("elsewhere.jtq", range(2, 1, 2, 5), "and here")}},
                      {"severity", 2},
                      {"source", "jtq"}});
  expected.push_back({{"code", "glued-keyword"},
                      {"message", "\"#cat\\x1B\" is glued"},
                      {"range", range(3, 2, 3, 6)},
                      {"severity", 1},
                      {"source", "jtq"}});
  expected.push_back({{"code", "odd-text"},
                      {"message", "P\xC3\xA0n is odd"},
                      {"range", range(1, 5, 1, 8)},
                      {"severity", 2},
                      {"source", "jtq"}});
  expected.push_back(
      {{"code", "bad-kind-word"},
       {"message", "standard.jtq:2:5: no \"kind\""},
       {"range", range(0, 0, 0, 0)},
       {"relatedInformation", {related("file:///w/standard.jtq", range(1, 4, 1, 8), "no \"kind\"")}},
       {"severity", 1},
       {"source", "jtq"}});
  // The tree keeps its keys sorted, so the order they are listed in above is free, but the writer
  // must emit them in sorted order. An indent of -1 gives the compact form.
  const std::string dumped = expected.dump(-1, ' ', false, json::error_handler_t::replace);

  EXPECT_EQ(diagnosticsText(report, files()), dumped);
  std::vector<jtqFindingFile> laidOut = files();
  // Only the document gets a ready layout, so this call mixes a given layout with one made for the
  // mode source.
  const jtqTextLayout layout(kScriptText);
  laidOut[0].layout = &layout;
  // Longer than the result, so any bytes left over from the old content would show in the
  // comparison.
  const std::string stale = "stale text of a longer message kept from the check before: " + dumped;
  jtqJsonBytes kept(stale.begin(), stale.end());
  writeDiagnosticsText(report, laidOut, kept);
  EXPECT_EQ(jsonTextOf(kept), dumped);
}

}  // namespace

namespace {

// Made by threads in slices, the diagnostics joined are the text made by
// one, for any number of threads and of slices, and whatever the slices
// held before: enough findings for several threads, few, one and none.
TEST(Diagnostics, TheSlicesJoinedAreTheText) {
  jtqCheckReport many;
  // This makes 12295 findings. At 2048 for each thread that allows six runs, so eight threads with
  // eight slices use six and leave the last two slices empty.
  for (int i = 0; i < 3 * 4096 + 7; ++i) {
    // The remainders mix files, lines, lengths and messages, and some places end inside the
    // two-byte character or past the end of a line. Their ranges are not checked here, only that
    // both ways of writing agree.
    jtqCheckFinding f = finding(i % 3 == 0 ? jtqSeverity::Error : jtqSeverity::Warning,
                                "hidden-entry", at(i % 5 == 0 ? "standard.jtq" : "s.jtq", 1 + i % 5,
                                                   1 + i % 7, i % 4),
                                i % 2 == 0 ? "the entry \"Tea\" is never seen" : "P\xC3\xA0n");
    if (i % 4 == 1) f.notes.push_back({at("s.jtq", 2, 1 + i % 9, 2), "shown here"});
    many.findings.push_back(f);
  }
  jtqCheckReport one;
  one.findings.push_back(many.findings.front());
  jtqCheckReport few;
  // Fifty is below the share of one thread, so a single run writes both brackets whatever the
  // thread count.
  for (int i = 0; i < 50; ++i) few.findings.push_back(many.findings[static_cast<std::size_t>(i)]);
  const jtqCheckReport none;
  const std::vector<const jtqCheckReport*> reports = {&many, &few, &one, &none};
  for (const jtqCheckReport* report : reports) {
    const std::string expected = diagnosticsText(*report, files());
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
      for (const std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
        const std::string stale = "stale text of a longer message kept from the check before";
        std::vector<jtqJsonBytes> slices(count, jtqJsonBytes(stale.begin(), stale.end()));
        // The temporary files live until this call ends, which is enough because every thread is
        // joined before it returns.
        writeDiagnosticSlices(*report, files(), slices, threads);
        ASSERT_EQ(slices.size(), count);
        std::string joined;
        for (const jtqJsonBytes& slice : slices) joined += jsonTextOf(slice);
        EXPECT_EQ(joined, expected) << report->findings.size() << " findings, " << threads
                                    << " threads, " << count << " slices";
      }
    }
  }
}

}  // namespace
