/*
 * Runs the header read on a table of word lists and compares its result, output and cursor, the
 * mode's two names and both statuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mode/mode.h"
#include "script/script.h"
#include "tests/support/captured_console.h"

namespace {

struct HeaderCase {
  const char* label;
  std::vector<std::string> words;
  int result;
  const char* output;
  std::int32_t cursor;  // after the read
  const char* link;     // the mode's linkName after the read
  const char* name;     // the mode's modeName after the read
};

// Three words is the shortest list that passes: with the cursor at 0, 0 + 3 > 3 is false, while 0
// + 3 > 2 throws.
const HeaderCase kCases[] = {
    {"exactly three words", {"#mode", "standard", "day"}, 0, "", 3, "standard", "day"},
    {"first word not #mode", {"#MODE", "elsewhere", "night", "#cat"}, 0, "", 3, "elsewhere",
     "night"},
    {"two words", {"#mode", "standard"}, -1, "current object is too high : 21\n", 0, "old-link",
     "old-name"},
    {"no words", {}, -1, "current object is too high : 21\n", 0, "old-link", "old-name"},
};

TEST(ScriptHeader, ReadsLinkAndModeNameOrReportsTooFewWords) {
  for (const HeaderCase& c : kCases) {
    SCOPED_TRACE(c.label);
    jtqScript script;
    script.tokens = c.words;
    script.tokenCount = static_cast<std::int32_t>(c.words.size());
    jtqMode mode;
    // Names set beforehand show that a failed read copies nothing, not even the link name that the
    // two-word case does hold.
    mode.linkName = "old-link";
    mode.modeName = "old-name";
    jtqCapturedConsole console;

    EXPECT_EQ(script.readHeader(mode), c.result);
    EXPECT_EQ(console.output(), c.output);
    EXPECT_EQ(script.cursor, c.cursor);
    EXPECT_EQ(mode.linkName, c.link);
    EXPECT_EQ(mode.modeName, c.name);
    // A failed read raises the script's status and the mode's together, so one expected value
    // serves for both.
    const int raised = c.result == 0 ? 0 : 1;
    EXPECT_EQ(script.status.raised, raised);
    EXPECT_EQ(mode.status.raised, raised);
  }
}

}  // namespace
