/*
 * Checks, byte for byte, the text that writeCheckReport produces for reports built by hand. A test
 * fills a jtqCheckReport, usually with places in a small file written to a temporary directory,
 * because the terminal style shows lines of that file. Then write() runs the writer into two
 * string streams and returns both texts with the tally. The expected text is either spelled out or
 * made by the same writer in another way: from whole findings instead of compact ones, or on one
 * thread instead of several.
 */
#include "check/check_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <streambuf>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Line and column count from 1, and column and length are in bytes, not characters. A length of 0
// is a point between bytes, drawn as a lone caret.
jtqSourcePlace at(const std::string& file, std::int64_t line, std::int64_t column,
                  std::int64_t length) {
  return jtqSourcePlace{file, line, column, length};
}

// A report on `file` (a path): a glued keyword at 2:6 with its fix and a
// note on the first two bytes at 3:1, a missing word at 3:6, a warning at 1:1 of the file as a whole.
jtqCheckReport sampleReport(const std::string& file) {
  jtqCheckReport report;
  report.refused = true;
  report.reportLines = "bad initial position : 50\n";
  jtqCheckFinding glued;
  glued.code = "glued-keyword";
  glued.place = at(file, 2, 6, 9);
  glued.message = "\"Walk#cend\" is \"#cend\" glued to \"Walk\"";
  glued.notes.push_back({at(file, 3, 1, 2), "\"#cat\" expected here"});
  glued.fix.push_back({at(file, 2, 10, 0), " "});
  report.findings.push_back(glued);
  jtqCheckFinding missing;
  missing.code = "missing-cend";
  missing.place = at(file, 3, 6, 0);
  missing.message = "\"#cend\" is missing here";
  // "#aend" is five bytes long, so column 6 is the point after the line's last byte; a fix may
  // insert there.
  missing.fix.push_back({at(file, 3, 6, 0), " #cend"});
  report.findings.push_back(missing);
  jtqCheckFinding warning;
  warning.severity = jtqSeverity::Warning;
  warning.code = "ignored-words";
  // On a terminal this place is expected to bring no source line and no caret, unlike the point at
  // 3:6.
  warning.place = at(file, 1, 1, 0);
  // Holds both kinds of special byte: the two bytes above 127 are kept or escaped as the style's
  // utf8 says, while the escape byte becomes \x1B in either case.
  warning.message = "d\xC3\xA0y \x1B[2J";
  report.findings.push_back(warning);
  return report;
}

// The styles a report is written in, each named: plain, in a UTF-8
// locale, on a terminal, on a narrow one, and with the kinds `silenced`.
struct NamedStyle {
  const char* what;
  jtqCheckStyle style;
};
// The styles are filled by position (terminal, utf8, ignored, columns), so a change in the order
// of jtqCheckStyle's fields must be followed here. The thread count is left at its default.
std::vector<NamedStyle> everyStyle(const std::vector<std::string>& silenced) {
  return {
      {"plain", {}},
      {"plain in a UTF-8 locale", {false, true, {}}},
      {"on a terminal", {true, false, {}}},
      {"on a narrow terminal in a UTF-8 locale", {true, true, {}, 20}},
      {"kinds silenced", {false, false, silenced}},
  };
}

// Four entries written to "s.jtq" in `dir`, and their words: one with a
// word that a locale without UTF-8 escapes, one plain, one whose time
// holds a control byte, one whose time is no time.
struct FourEntries {
  // The word list repeats the file's text by hand, and findings name words by their index in it,
  // from 0: 2 is the word with the accent, 6 is "Run", 9 the time with the control byte, 12
  // "x8:01". A change to the file must be made in the list too, and in the places that the tests
  // give.
  explicit FourEntries(jtqTempDir& dir)
      : file(dir.write("s.jtq",
                       "#cat 08:01 d\xC3\xA0y #cend\n"
                       "#cat 08:01 Run #cend\n"
                       "#cat 0\x1B:01 #cend\n"
                       "#cat x8:01 Walk #cend\n")),
        words(std::make_shared<const std::vector<std::string>>(std::vector<std::string>{
            "#cat", "08:01", "d\xC3\xA0y", "#cend", "#cat", "08:01", "Run", "#cend", "#cat",
            "0\x1B:01", "#cend", "#cat", "x8:01", "Walk", "#cend"})) {}
  std::string file;
  std::shared_ptr<const std::vector<std::string>> words;
};

struct Written {
  std::string out;
  std::string diagnostics;
  jtqCheckTally tally;
};

// Keeps the report lines and the findings in separate strings, so that a test sees which stream
// each text went to.
Written write(const jtqCheckReport& report, const jtqCheckStyle& style) {
  std::ostringstream out;
  std::ostringstream diagnostics;
  Written written;
  written.tally = writeCheckReport(report, style, out, diagnostics);
  written.out = out.str();
  written.diagnostics = diagnostics.str();
  return written;
}

TEST(CheckOutputTest, EachStyleWritesItsLines) {
  jtqTempDir dir;
  const std::string file = dir.write("s.jtq", "#mode x\n\tab  Walk#cend\n#aend\n");
  const std::string f = file;
  struct Case {
    const char* what;
    jtqCheckStyle style;
    std::string diagnostics;
    int errors;
    int warnings;
  } cases[] = {
      {"plain, one line each, high bytes escaped", {},
       f + ":2:6: error: \"Walk#cend\" is \"#cend\" glued to \"Walk\" [glued-keyword]\n" +
           f + ":3:1: note: \"#cat\" expected here\n" +
           f + ":3:6: error: \"#cend\" is missing here [missing-cend]\n" +
           f + ":1:1: warning: d\\xC3\\xA0y \\x1B[2J [ignored-words]\n",
       2, 1},
      {"plain in a UTF-8 locale, control bytes still escaped", {false, true, {}},
       f + ":2:6: error: \"Walk#cend\" is \"#cend\" glued to \"Walk\" [glued-keyword]\n" +
           f + ":3:1: note: \"#cat\" expected here\n" +
           f + ":3:6: error: \"#cend\" is missing here [missing-cend]\n" +
           f + ":1:1: warning: d\xC3\xA0y \\x1B[2J [ignored-words]\n",
       2, 1},
      {"silenced codes", {false, false, {"ignored-words", "glued-keyword"}},
       f + ":3:6: error: \"#cend\" is missing here [missing-cend]\n", 1, 0},
      {"on a terminal: the source line, a caret, the fix", {true, false, {}},
       f + ":2:6: error: \"Walk#cend\" is \"#cend\" glued to \"Walk\" [glued-keyword]\n"
           "   2 |  ab  Walk#cend\n"
           "     |      ^~~~~~~~~\n"
           "     |      Walk #cend\n" +
           f + ":3:1: note: \"#cat\" expected here\n"
           "   3 | #aend\n"
           "     | ^~\n" +
           f + ":3:6: error: \"#cend\" is missing here [missing-cend]\n"
           "   3 | #aend\n"
           "     |      ^\n"
           "     |       #cend\n" +
           f + ":1:1: warning: d\\xC3\\xA0y \\x1B[2J [ignored-words]\n",
       2, 1},
  };
  for (const Case& c : cases) {
    const Written written = write(sampleReport(file), c.style);
    EXPECT_EQ(written.out, "bad initial position : 50\n") << c.what;
    EXPECT_EQ(written.diagnostics, c.diagnostics) << c.what;
    // A silenced finding leaves the tally as well as the text: with two codes ignored, one error
    // of two remains and no warning. Notes are not counted.
    EXPECT_EQ(written.tally.errors, c.errors) << c.what;
    EXPECT_EQ(written.tally.warnings, c.warnings) << c.what;
  }
}

TEST(CheckOutputTest, ACompactFindingIsWrittenAsItsWholeFindingIs) {
  // Compact findings, their texts made where they are written, come out
  // byte for byte as the same findings made whole: each kind, among whole
  // findings, with a word that a locale without UTF-8 escapes and a time
  // that holds a control byte.
  jtqTempDir dir;
  const FourEntries script(dir);
  const std::string& file = script.file;
  const auto& words = script.words;
  jtqCheckReport compact;
  // A compact finding carries numbers in place of texts, so the list needs the words and the
  // file's name to make its message.
  compact.findings.keepWords(words, file);
  // Word 2 stands at 1:12 and is four bytes long, since its accented letter takes two; the note's
  // word 6, "Run", stands at 2:12 with three. The last two numbers of the first group are the
  // time, 08:01.
  compact.findings.pushCompact(jtqFindingId::HiddenEntry, {2, 6, 8, 1}, {1, 12, 4}, {2, 12, 3});
  jtqCheckFinding whole;
  whole.severity = jtqSeverity::Warning;
  whole.code = "ignored-words";
  whole.place = at(file, 2, 1, 4);
  whole.message = "ignored";
  // Placed between compact findings, so that the writer has to pass from one form to the other and
  // back within one list.
  compact.findings.push_back(whole);
  // The last place is the note's. It is left empty here and in the two findings below, whose
  // second word number merely repeats the first.
  compact.findings.pushCompact(jtqFindingId::NoEntryText, {9, 9, 0, 1}, {3, 11, 5}, {});
  compact.findings.pushCompact(jtqFindingId::OddTime, {12, 12, 8, 1}, {4, 6, 5}, {});
  compact.findings.pushCompact(jtqFindingId::EmptyEntry, {12, 12, 8, 1}, {4, 1, 4}, {});
  jtqCheckReport made;
  // Going through the list yields each finding in its whole form, texts included; pushing those
  // into a new list gives the same findings with no compact one among them.
  for (const jtqCheckFinding& finding : compact.findings) made.findings.push_back(finding);

  for (const NamedStyle& c : everyStyle({"hidden-entry", "odd-time"})) {
    const Written written = write(compact, c.style);
    EXPECT_EQ(written.diagnostics, write(made, c.style).diagnostics) << c.what;
    // This kind is not silenced by any of the styles, so finding its code shows that the two equal
    // texts are not both empty.
    EXPECT_NE(written.diagnostics.find("[no-entry-text]"), std::string::npos) << c.what;
  }
  const Written plain = write(compact, {});
  EXPECT_NE(plain.diagnostics.find(":2:12: note: "), std::string::npos);
  EXPECT_NE(plain.diagnostics.find("d\\xC3\\xA0y"), std::string::npos);
  EXPECT_EQ(plain.tally.errors, 0);
  // The four compact findings, one of each kind used here, are warnings, as is the whole one.
  EXPECT_EQ(plain.tally.warnings, 5);
}

TEST(CheckOutputTest, TheCaretStandsUnderTheWordAsTheLineIsShown) {
  jtqTempDir dir;
  // The two control bytes are shown as "?" in the source line, not as \xNN as in a message. Each
  // thus keeps to one column, and the caret's position can be counted from the bytes or characters
  // before it.
  const std::string file = dir.write("s.jtq", "#cat d\xC3\xA0y\x01\x7F Walk#cend\n");
  jtqCheckReport report;
  jtqCheckFinding finding;
  finding.code = "glued-keyword";
  // Twelve bytes precede column 13. In UTF-8 the accented letter's two bytes make one character,
  // so the caret stands after 11 columns; otherwise each of those bytes is a "?" and it stands
  // after 12.
  finding.place = at(file, 1, 13, 9);
  finding.message = "glued";
  report.findings.push_back(finding);
  const std::string line = file + ":1:13: error: glued [glued-keyword]\n";
  struct Case {
    const char* what;
    bool utf8;
    std::string shown;
  } cases[] = {
      {"a UTF-8 locale: a character a column", true,
       "   1 | #cat d\xC3\xA0y?? Walk#cend\n"
       "     |            ^~~~~~~~~\n"},
      {"another locale: a byte a column", false,
       "   1 | #cat d??y?? Walk#cend\n"
       "     |             ^~~~~~~~~\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write(report, {true, c.utf8, {}}).diagnostics, line + c.shown) << c.what;
  }
}

// The place is given in bytes and the caret in drawn columns. Two ideographs and a space are 7
// bytes, hence column 8, but draw 2 + 2 + 1 = 5 columns. A combining accent adds two bytes and no
// column. The length is converted in the same way: six bytes of ideographs get a caret and three
// tildes.
TEST(CheckOutputTest, TheCaretCountsTheColumnsThatTheTerminalDraws) {
  struct Case {
    const char* what;
    std::string line;
    std::int64_t column;
    std::int64_t length;
    std::string caret;
  } cases[] = {
      {"after ideographs, two columns each", "\xE4\xB8\xAD\xE6\x96\x87 Walk#cend", 8, 9,
       "     |      ^~~~~~~~~\n"},
      {"after an emoji", "\xF0\x9F\x98\x80 Walk#cend", 6, 9, "     |    ^~~~~~~~~\n"},
      {"after a combining accent, none", "cafe\xCC\x81 Walk#cend", 8, 9,
       "     |      ^~~~~~~~~\n"},
      {"under a wide word, its columns", "#cat \xE4\xB8\xAD\xE6\x96\x87", 6, 6,
       "     |      ^~~~\n"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, since each writes its own line to the same file name.
    jtqTempDir dir;
    const std::string file = dir.write("s.jtq", c.line + "\n");
    jtqCheckReport report;
    jtqCheckFinding finding;
    finding.code = "glued-keyword";
    finding.place = at(file, 1, c.column, c.length);
    finding.message = "glued";
    report.findings.push_back(finding);
    const std::string head = file + ":1:" + std::to_string(c.column) +
                             ": error: glued [glued-keyword]\n   1 | " + c.line + "\n";
    EXPECT_EQ(write(report, {true, true, {}}).diagnostics, head + c.caret) << c.what;
  }
}

// The bytes above 127 stay as they are in a file name even where the style's utf8 is false,
// although a message would have them escaped; only the control byte changes.
TEST(CheckOutputTest, FileNamesHaveTheirControlBytesEscaped) {
  jtqCheckReport report;
  jtqCheckFinding finding;
  finding.code = "no-such-file";
  finding.place = at("e\x1B[31m\xC3\xA0.jtq", 1, 1, 0);
  finding.message = "there is no such file";
  report.findings.push_back(finding);
  EXPECT_EQ(write(report, {}).diagnostics,
            "e\\x1B[31m\xC3\xA0.jtq:1:1: error: there is no such file [no-such-file]\n");
}

TEST(CheckOutputTest, ALongLineIsCutToAWindowAroundTheCaret) {
  // Twenty-six letters, twice, then "Walk#cend" and twenty digits.
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  jtqTempDir dir;
  // The line is 52 letters, a space, 9 bytes, a space and 20 digits: 83 bytes. With the margin of
  // 7 that makes 90, so the first case below is the narrowest terminal that still shows it whole.
  const std::string file =
      dir.write("s.jtq", letters + letters + " Walk#cend 01234567890123456789\n");
  const auto glued = [&](std::int64_t column, std::int64_t length) {
    jtqCheckReport report;
    jtqCheckFinding finding;
    finding.code = "glued-keyword";
    finding.place = at(file, 1, column, length);
    finding.message = "glued";
    // Four bytes past the start is the point between "Walk" and "#cend". The fix makes the line
    // one byte longer, and so its own line may need a cut at another place than the source line.
    finding.fix.push_back({at(file, 1, column + 4, 0), " "});
    report.findings.push_back(finding);
    return report;
  };
  const std::string head = file + ":1:54: error: glued [glued-keyword]\n";
  struct Case {
    const char* what;
    std::size_t columns;
    jtqCheckReport report;
    std::string shown;
  } cases[] = {
      {"wide enough: the whole line", 90, glued(54, 9),
       "   1 | " + letters + letters + " Walk#cend 01234567890123456789\n"
       "     | " + std::string(53, ' ') + "^~~~~~~~~\n"
       "     | " + std::string(53, ' ') + "Walk #cend\n"},
      {"never cut", 0, glued(54, 9),
       "   1 | " + letters + letters + " Walk#cend 01234567890123456789\n"
       "     | " + std::string(53, ' ') + "^~~~~~~~~\n"
       "     | " + std::string(53, ' ') + "Walk #cend\n"},
      // 40 columns: 7 of margin, 33 for the window, 27 of them the line's.
      {"cut on both sides, a third before the caret", 40, glued(54, 9),
       "   1 | ...stuvwxyz Walk#cend 01234567...\n"
       "     |             ^~~~~~~~~\n"
       "     |             Walk #cend\n"},
      {"narrower", 30, glued(54, 9),
       "   1 | ...wxyz Walk#cend 01...\n"
       "     |         ^~~~~~~~~\n"
       "     |         Walk #cend\n"},
      {"a caret longer than the window is cut with it", 30, glued(54, 40),
       "   1 | ...wxyz Walk#cend 01...\n"
       "     |         ^~~~~~~~~~~~\n"
       "     |         Walk #cend 0...\n"},
  };
  for (const Case& c : cases) {
    jtqCheckStyle style{true, false, {}};
    style.columns = c.columns;
    const Written written = write(c.report, style);
    EXPECT_EQ(written.diagnostics, head + c.shown) << c.what;
    // A width of 0 means no cut, so there is no limit to hold the lines to.
    if (c.columns == 0) continue;
    std::size_t start = 0;
    for (std::size_t end; (end = written.diagnostics.find('\n', start)) != std::string::npos;
         start = end + 1) {
      // The first line, with the file's path and the message, is not cut to the width, so only the
      // lines after it are measured. The text is plain ASCII, so bytes equal columns.
      if (start > 0) {
        EXPECT_LE(end - start, c.columns) << c.what;
      }
    }
  }
}

TEST(CheckOutputTest, TheWindowKeepsTheLinesStartOrEndWhenTheCaretIsNearIt) {
  const std::string digits = "0123456789";
  jtqTempDir dir;
  // The line is 3 + 40 + 3 = 46 bytes. At 37 columns the window has 30, which leaves 27 of the
  // line when one side is cut and 24 when both are.
  const std::string file = dir.write("s.jtq", "#x " + digits + digits + digits + digits + " #y\n");
  const auto point = [&](std::int64_t column, std::int64_t length) {
    jtqCheckReport report;
    jtqCheckFinding finding;
    finding.code = "missing-cend";
    finding.place = at(file, 1, column, length);
    finding.message = "m";
    report.findings.push_back(finding);
    return report;
  };
  struct Case {
    const char* what;
    jtqCheckReport report;
    std::string shown;
  } cases[] = {
      {"at the start: cut after it only", point(1, 2),
       file + ":1:1: error: m [missing-cend]\n"
       "   1 | #x 012345678901234567890123...\n"
       "     | ^~\n"},
      {"at the end: cut before it only", point(45, 2),
       file + ":1:45: error: m [missing-cend]\n"
       "   1 | ...678901234567890123456789 #y\n"
       "     |                             ^~\n"},
      {"where the window would just reach the end: cut before it only", point(31, 2),
       file + ":1:31: error: m [missing-cend]\n"
       "   1 | ...678901234567890123456789 #y\n"
       "     |               ^~\n"},
      {"just after the end", point(47, 0),
       file + ":1:47: error: m [missing-cend]\n"
       "   1 | ...678901234567890123456789 #y\n"
       "     |                               ^\n"},
  };
  for (const Case& c : cases) {
    // For column 31, a window cut on both sides would start a third of 24, 8 bytes, before the
    // caret and cover columns 23 to 46, the line's end. Nothing is left to cut after it, so the
    // second mark is dropped and its room shows three more bytes, from column 20.
    jtqCheckStyle style{true, false, {}};
    style.columns = 37;
    EXPECT_EQ(write(c.report, style).diagnostics, c.shown) << c.what;
  }
}

// The plain style carries the stop only as the finding's own note, which editors can read like any
// other; the closing line, which has no line or column, is for the terminal alone.
TEST(CheckOutputTest, ACheckThatStoppedSaysSoLastOnATerminal) {
  jtqCheckReport report;
  report.capped = true;
  jtqCheckFinding finding;
  finding.code = "glued-keyword";
  finding.place = at("s.jtq", 1, 1, 0);
  finding.message = "glued";
  finding.notes.push_back({at("s.jtq", 1, 1, 0), "too many errors: the check stops here"});
  report.findings.push_back(finding);
  const std::string lines =
      "s.jtq:1:1: error: glued [glued-keyword]\n"
      "s.jtq:1:1: note: too many errors: the check stops here\n";
  EXPECT_EQ(write(report, {}).diagnostics, lines);
  EXPECT_EQ(write(report, {true, false, {}}).diagnostics,
            lines + "s.jtq: stopped after 1 errors; more may follow (see --max-errors)\n");
}

// Keeps each write made to it apart, as standard error receives them.
class WriteRecorder : public std::streambuf {
 public:
  std::vector<std::string> writes;

 protected:
  // Returning the full count tells the stream that the bytes were taken; a smaller number would
  // set its error state and stop later output.
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    writes.emplace_back(bytes, static_cast<std::size_t>(count));
    return count;
  }
  // The buffer has no put area, so a byte put singly comes here and is kept as a write of its own.
  // An end-of-file value carries no byte; not_eof turns it into a value that reports success.
  int_type overflow(int_type byte) override {
    if (!traits_type::eq_int_type(byte, traits_type::eof())) {
      writes.emplace_back(1, traits_type::to_char_type(byte));
    }
    return traits_type::not_eof(byte);
  }
};

TEST(CheckOutputTest, ALongReportIsWrittenAsOneThreadWritesIt) {
  // Enough findings that a few threads make the lines, each kind of
  // compact finding and whole ones among them, written in every style:
  // the same bytes and tally as on one thread, in writes of whole lines
  // of at most about 256 KiB.
  jtqTempDir dir;
  const FourEntries script(dir);
  const std::string& file = script.file;
  const auto& words = script.words;
  jtqCheckReport report;
  report.capped = true;
  report.findings.keepWords(words, file);
  // The five kinds take turns, 2400 findings each, so that any stretch of the list handed to a
  // thread is likely to mix them.
  for (int i = 0; i < 12000; ++i) {
    switch (i % 5) {
      case 0:
        // The time changes from one finding to the next, as the number in the whole findings'
        // messages does, so that lines put in the wrong order change the bytes.
        report.findings.pushCompact(jtqFindingId::HiddenEntry, {2, 6, i / 60 % 24, i % 60},
                                    {1, 12, 4}, {2, 12, 3});
        break;
      case 1:
        report.findings.pushCompact(jtqFindingId::NoEntryText, {9, 9, 0, 1}, {3, 11, 5}, {});
        break;
      case 2:
        report.findings.pushCompact(jtqFindingId::OddTime, {12, 12, 8, i % 60}, {4, 6, 5}, {});
        break;
      case 3:
        report.findings.pushCompact(jtqFindingId::EmptyEntry, {12, 12, 8, 1}, {4, 1, 4}, {});
        break;
      default: {
        jtqCheckFinding whole;
        whole.code = "glued-keyword";
        whole.place = at(file, 2, 6 + i % 3, 3);
        whole.message = "glued " + std::to_string(i);
        whole.notes.push_back({at(file, 3, 1, 2), "note " + std::to_string(i)});
        whole.fix.push_back({at(file, 2, 10, 0), " "});
        report.findings.push_back(whole);
      }
    }
  }
  for (const NamedStyle& c : everyStyle({"hidden-entry", "glued-keyword"})) {
    jtqCheckStyle alone = c.style;
    // With no helper threads, this text is the reference; the style itself keeps its default of up
    // to three.
    alone.threads = 0;
    const Written one = write(report, alone);
    WriteRecorder recorder;
    std::ostream diagnostics(&recorder);
    std::ostringstream out;
    const jtqCheckTally tally = writeCheckReport(report, c.style, out, diagnostics);
    std::string all;
    for (const std::string& each : recorder.writes) {
      all += each;
      EXPECT_EQ(each.back(), '\n') << c.what;
      // The 4096 bytes above 256 KiB allow for a block being only about that size, since it ends
      // with a whole line.
      EXPECT_LE(each.size(), (256u << 10) + 4096u) << c.what;
    }
    // Compared whole, the first difference shown: a diff of the two would
    // take long.
    const auto differ = std::mismatch(all.begin(), all.end(), one.diagnostics.begin(),
                                      one.diagnostics.end());
    EXPECT_TRUE(all == one.diagnostics)
        << c.what << ": differs at byte " << (differ.first - all.begin()) << " of " << all.size()
        << ": \"" << all.substr(static_cast<std::size_t>(differ.first - all.begin()), 80)
        << "\"";
    EXPECT_EQ(tally.errors, one.tally.errors) << c.what;
    EXPECT_EQ(tally.warnings, one.tally.warnings) << c.what;
    // Without several writes the checks on line ends and sizes would say little about how the text
    // is divided.
    EXPECT_GT(recorder.writes.size(), 2u) << c.what;
  }
  const Written plain = write(report, {});
  // The whole findings are errors by default, 12000 / 5 = 2400 of them; the other four kinds are
  // warnings, 4 * 2400 = 9600.
  EXPECT_EQ(plain.tally.errors, 2400);
  EXPECT_EQ(plain.tally.warnings, 9600);
}

}  // namespace
