/*
 * Checks both kinds of sink: the console one must print its lines in order, and the list must keep
 * the errors while printing nothing.
 */
#include "errors/report_line.h"

#include <gtest/gtest.h>

#include "errors/error_table.h"
#include "tests/support/captured_console.h"

namespace {

TEST(ReportSinks, TheConsoleWritesEachLineAndAListKeepsEachError) {
  jtqCapturedConsole console;
  consoleReports().report(errBadStream);
  writeReportLine(errMainRoutine, "FATAL ");
  EXPECT_EQ(console.output(), "bad stream : 10\nFATAL error in main routine : 90\n");

  jtqCapturedConsole quiet;
  jtqReportList list;
  // Reports go through the base type, as a caller holding only a sink would send them.
  jtqReportSink& sink = list;
  sink.report(errModeSourceBadStream);
  sink.report(errPoorAdherenceToMode);
  EXPECT_EQ(quiet.output(), "");
  ASSERT_EQ(list.lines.size(), 2u);
  EXPECT_EQ(list.lines[0].code, 11);
  EXPECT_STREQ(list.lines[0].message, "mode source bad stream");
  EXPECT_EQ(list.lines[1].code, 80);
}

}  // namespace
