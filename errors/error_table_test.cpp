/*
 * Pins the predefined errors, the line that reports them, the default error record and the mode
 * source's constants to exact values. The expected table repeats the real one in the same order,
 * so a changed text, code or position fails here. The report tests make their capture before they
 * write, then compare all the text it received.
 */
#include "errors/error_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "errors/constants.h"
#include "errors/report_line.h"
#include "tests/support/captured_console.h"

namespace {

// Captures what standard output receives while it lives.
class OutputCapture {
 public:
  std::string text() const { return console.output(); }

 private:
  jtqCapturedConsole console;
};

// `error` is the address of the table's own object, which tells apart the three errors that share
// the text "bad initial position".
struct TableRow {
  const jtqException* error;
  const char* message;
  int code;
};

// The table in its defining order, with the exact texts users see.
const TableRow kExpected[] = {
    {&errBadStream, "bad stream", 10},
    {&errModeSourceBadStream, "mode source bad stream", 11},
    {&errQueriedIndexTooHigh, "queried index is too high", 20},
    {&errCurrentObjectTooHigh, "current object is too high", 21},
    {&errNoCategoryTermination, "no category termination", 53},
    {&errNoAlignmentTermination, "no alignment termination", 54},
    {&errBadInitialPosition50, "bad initial position", 50},
    {&errBadInitialPosition51, "bad initial position", 51},
    {&errBadInitialPosition52, "bad initial position", 52},
    {&errBadModeSourceLink, "bad mode source link", 30},
    {&errIncompleteOrNoneFound, "incomplete or none found", 31},
    {&errInvalidGroupingTag, "invalid data grouping tag", 22},
    {&errCorruptGroupingValue, "corrupt data grouping value", 23},
    {&errPoorAdherenceToMode, "poor adherence to mode possible", 80},
    {&errCouldNotWriteData, "could not write data to memory", 81},
    {&errQueriedModeObjectTooHigh, "queried mode object is too high", 24},
    {&errMainRoutine, "error in main routine", 90},
    {&errObjectInCategoryNotGiven, "object in category not given", 82},
    {&errCallTooSpecific, "call too specific", 83},
};

TEST(ErrorTable, HoldsTheNineteenErrorsInOrderWithTheirTextsAndCodes) {
  // The loop below indexes kExpected up to kErrorTableSize, so a longer table must stop the test
  // before it reads past the end.
  ASSERT_EQ(kErrorTableSize, sizeof(kExpected) / sizeof(kExpected[0]));
  std::set<int> codes;
  for (std::size_t i = 0; i < kErrorTableSize; ++i) {
    SCOPED_TRACE(kExpected[i].message);
    EXPECT_EQ(kErrorTable[i], kExpected[i].error);
    EXPECT_STREQ(kErrorTable[i]->message, kExpected[i].message);
    EXPECT_EQ(kErrorTable[i]->code, kExpected[i].code);
    EXPECT_EQ(kErrorTable[i]->raised, 0);
    codes.insert(kErrorTable[i]->code);
  }
  // The set drops duplicates: two errors with one code would leave 18 codes for 19 errors.
  EXPECT_EQ(codes.size(), kErrorTableSize) << "codes must be unique";
}

TEST(ErrorTable, ReportLineIsMessageColonCodeAndLineEnd) {
  for (const TableRow& row : kExpected) {
    // A new capture for each row keeps the earlier lines out of the comparison; the first row
    // gives "bad stream : 10" and a line end.
    OutputCapture out;
    writeReportLine(*row.error);
    EXPECT_EQ(out.text(), std::string(row.message) + " : " + std::to_string(row.code) + "\n");
  }
}

TEST(ErrorTable, FatalLineCarriesItsPrefix) {
  OutputCapture out;
  // The prefix is written as it is given, so it brings its own space.
  writeReportLine(errMainRoutine, "FATAL ");
  EXPECT_EQ(out.text(), "FATAL error in main routine : 90\n");
}

TEST(ErrorTable, RaisingACopyTwiceReportsTwiceAndLeavesTheTableUnchanged) {
  OutputCapture out;
  for (int i = 0; i < 2; ++i) {
    try {
      // The throw copies the constant object into one that is not const, which is why the handler
      // can catch it by a plain reference and change it.
      throw errBadInitialPosition51;
    } catch (jtqException& caught) {
      caught.raised = 1;  // a handler may mark its copy; the original stays
      writeReportLine(caught);
    }
  }
  // Both lines are the same although `raised` was set before each was written: the mark does not
  // show in the report.
  EXPECT_EQ(out.text(), "bad initial position : 51\nbad initial position : 51\n");
  EXPECT_EQ(errBadInitialPosition51.raised, 0);
  EXPECT_STREQ(errBadInitialPosition51.message, "bad initial position");
}

TEST(ErrorRecord, DefaultIsUnspecifiedAndRaisingAStatusKeepsItsTexts) {
  jtqException status;
  EXPECT_STREQ(status.message, "unspecified error");
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(status.raised, 0);
  status.raised = 1;
  EXPECT_STREQ(status.message, "unspecified error");
  EXPECT_EQ(status.code, 0);
}

TEST(ProgramConstants, HoldTheModeSourceNamesAndKeywords) {
  EXPECT_EQ(kModeSourceLinkName, "standard");
  // This constant is a plain character pointer, so its characters are compared; EXPECT_EQ would
  // compare addresses.
  EXPECT_STREQ(kModeSourceFile, "standard.jtq");
  EXPECT_EQ(kModeDefKeyword, "#modedef");
  EXPECT_EQ(kCategoryTag, "cat");
  EXPECT_EQ(kAlignmentTag, "align");
}

}  // namespace
