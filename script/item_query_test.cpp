/*
 * Checks how queryItem turns a mode index and an item index into one word of a built script, and
 * what a bad address leaves behind. Both tests build the same script through buildMixed and run a
 * table of queries on it. The build's output is captured apart from the queries', so an expected
 * report holds nothing from the build. The raised statuses then show which owner an error was
 * charged to.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mode/mode.h"
#include "script/script.h"
#include "tests/support/captured_console.h"
#include "tests/support/script_words.h"

namespace {

// A built script with the kinds Alignment, Category, Category: mode index 1
// is categories[0] and mode index 2 is categories[1].
void buildMixed(jtqScript& script, jtqMode& mode) {
  // The alignment comes first so that a mode index and a position in categories differ by one. Its
  // inner 07:00 category has no kind of its own.
  setUpBuild(script, mode,
             wordsOf("#mode standard day #align plan #cat 07:00 x #cend #aend "
                     "#cat first a #cend #cat second b c #cend"),
             {Alignment, Category, Category});
  jtqCapturedConsole quiet;
  ASSERT_EQ(script.buildGroupings(mode), 0);
  ASSERT_EQ(quiet.output(), "");
}

TEST(ItemQuery, AddressesTheCategoryByItsPlaceAmongTheModesKinds) {
  jtqScript script;
  jtqMode mode;
  buildMixed(script, mode);
  struct Row {
    std::int32_t modeIndex;
    std::int32_t itemIndex;
    const char* word;
  };
  const Row rows[] = {
      {1, 0, "#cat"}, {1, 1, "first"}, {1, 2, "a"},  {1, 3, "#cend"},
      {2, 0, "#cat"}, {2, 1, "second"}, {2, 3, "c"}, {2, 4, "#cend"},
  };
  jtqCapturedConsole console;
  for (const Row& row : rows) {
    EXPECT_EQ(script.queryItem(mode, row.modeIndex, row.itemIndex), row.word)
        << "mode index " << row.modeIndex << ", item " << row.itemIndex;
  }
  EXPECT_EQ(console.output(), "");
  EXPECT_EQ(script.status.raised, 0);
  EXPECT_EQ(script.categories[0].status.raised, 0);
  EXPECT_EQ(script.categories[1].status.raised, 0);
  // The build ends with the cursor past the last word, and queries address words by index without
  // moving it.
  EXPECT_EQ(script.cursor, script.tokenCount);
}

TEST(ItemQuery, EachFailureGivesNullItsLineAndRaisesItsOwnersStatus) {
  enum Owner { Script, FirstCategory, SecondCategory };
  struct Row {
    const char* label;
    std::int32_t modeIndex;
    std::int32_t itemIndex;
    std::int32_t kindAt1;  // the kind stored at mode index 1 for this query
    const char* output;
    Owner raised;
  };
  // The second category's five words, "#cat second b c #cend", take items 0 to 4, so item 5 is the
  // first one refused.
  const Row rows[] = {
      {"mode index equal to kindCount", 3, 0, Category, "queried mode object is too high : 24\n",
       Script},
      {"mode index of the alignment", 0, 1, Category, "object in category not given : 82\n",
       Script},
      {"corrupt kind at the mode index", 1, 1, 2, "corrupt data grouping value : 23\n", Script},
      {"item index equal to the count", 2, 5, Category, "queried index is too high : 20\n",
       SecondCategory},
      {"item index past the first category", 1, 9, Category, "queried index is too high : 20\n",
       FirstCategory},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // A fresh pair for each row keeps a raised status or an altered kind out of the next row's
    // checks.
    jtqScript script;
    jtqMode mode;
    buildMixed(script, mode);
    // Set only after the build, which needs the real kinds, so that the query alone meets the
    // altered one.
    mode.kinds[1] = row.kindAt1;
    jtqCapturedConsole console;

    EXPECT_EQ(script.queryItem(mode, row.modeIndex, row.itemIndex), "null");
    EXPECT_EQ(console.output(), row.output);
    EXPECT_EQ(script.status.raised, row.raised == Script ? 1 : 0);
    EXPECT_EQ(script.categories[0].status.raised, row.raised == FirstCategory ? 1 : 0);
    EXPECT_EQ(script.categories[1].status.raised, row.raised == SecondCategory ? 1 : 0);
    EXPECT_EQ(script.alignments[0].status.raised, 0);
  }
}

}  // namespace
