/*
 * Checks the naming of report lines against a table of inputs, each with the exact text expected.
 */
#include "check/named_report_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NamedReportLinesTest, EachLineAfterItsFileName) {
  struct Case {
    const char* what;
    std::string lines;
    std::string file;
    // In the last row the name's byte 0x1B becomes the four characters \x1B, while the UTF-8 bytes
    // C3 A0 stay as they are.
    std::string named;
  } cases[] = {
      {"none", "", "a.jtq", ""},
      {"two lines", "bad stream : 10\nFATAL error in main routine : 90\n", "a.jtq",
       "a.jtq: bad stream : 10\na.jtq: FATAL error in main routine : 90\n"},
      {"no line end after the last", "x : 1", "a.jtq", "a.jtq: x : 1"},
      {"control bytes in the name escaped", "x : 1\n", "\x1b[31m\xc3\xa0.jtq",
       "\\x1B[31m\xc3\xa0.jtq: x : 1\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(namedReportLines(c.lines, c.file), c.named) << c.what;
}

}  // namespace
