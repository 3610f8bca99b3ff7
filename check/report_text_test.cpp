/*
 * Pins the separator and the decimal code on one table entry, whose code is 20.
 */
#include "check/report_text.h"

#include <gtest/gtest.h>

#include "errors/error_table.h"

namespace {

TEST(ReportTextTest, MessageThenCode) {
  EXPECT_EQ(reportLineText(errQueriedIndexTooHigh), "queried index is too high : 20");
}

}  // namespace
