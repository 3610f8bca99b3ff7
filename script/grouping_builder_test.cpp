/*
 * Builds the groupings that a mode's kinds ask for out of short word lists and compares what the
 * build leaves with expected values: its result, the console lines, the status flags, the cursor,
 * the counts and the records. setUp fills a script and a mode, the build runs with the console
 * captured, and describe and raisedRecords then turn the records into text that a table row can
 * hold. The tests after the main table go on from a finished build to releasing its records, to
 * readToEnd and to categoriesRead. Each case makes its own script and mode, so none depends on
 * another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mode/mode.h"
#include "script/grouping.h"
#include "script/script.h"
#include "tests/support/captured_console.h"
#include "tests/support/script_words.h"

namespace {

constexpr std::int32_t C = Category;
constexpr std::int32_t A = Alignment;

// A script whose words are `text`, with the cursor where the header read
// leaves it, and a mode with `kinds`.
void setUp(jtqScript& script, jtqMode& mode, const std::string& text,
           const std::vector<std::int32_t>& kinds, std::int32_t cursor = 3) {
  // The default cursor of 3 fits the header "#mode standard day", words 0 to 2: the first grouping
  // then begins at word 3.
  setUpBuild(script, mode, wordsOf(text), kinds, cursor);
}

std::string join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The count is printed apart from the items, so a reading that stopped halfway shows: "a/3[#cat a
// #cend]" is a whole category, "a/0[]" one whose name was read but whose "#cend" was not found.
std::string describe(const jtqCategory& category) {
  return category.name + "/" + std::to_string(category.count) + "[" + join(category.items) + "]";
}

// What the build made, record by record: top-level categories, then each
// alignment with its categories.
std::string describe(const jtqScript& script) {
  std::string text;
  // Top-level categories come first whatever the order of the kinds: for {A, C} the text still
  // starts with "cat", although the alignment was read before it.
  for (const jtqCategory& category : script.categories) text += "cat " + describe(category) + "; ";
  for (const jtqAlignment& alignment : script.alignments) {
    text += "align " + alignment.name + "/" + std::to_string(alignment.count) + "{";
    for (std::size_t u = 0; u < alignment.categories.size(); ++u) {
      text += (u == 0 ? "" : ", ") + describe(alignment.categories[u]);
    }
    text += "}; ";
  }
  return text;
}

// The records whose status is raised: "cat0", "align0", "align0.cat1".
std::vector<std::string> raisedRecords(const jtqScript& script) {
  // The numbers are indexes into the script's arrays, not positions in the mode: for kinds {A, C}
  // a failing category is "cat0", not "cat1".
  std::vector<std::string> raised;
  for (std::size_t i = 0; i < script.categories.size(); ++i) {
    if (script.categories[i].status.raised) raised.push_back("cat" + std::to_string(i));
  }
  for (std::size_t i = 0; i < script.alignments.size(); ++i) {
    const jtqAlignment& alignment = script.alignments[i];
    const std::string name = "align" + std::to_string(i);
    // An alignment's own flag is tested apart from those of its categories, because a failing
    // category does not raise the alignment around it: such rows expect "align0.cat1" alone.
    if (alignment.status.raised) raised.push_back(name);
    for (std::size_t u = 0; u < alignment.categories.size(); ++u) {
      if (alignment.categories[u].status.raised) {
        raised.push_back(name + ".cat" + std::to_string(u));
      }
    }
  }
  return raised;
}

// Second line of a failure met while reading a grouping, after the line that names the cause. The
// two A rows fail before any grouping is read and print the cause alone.
const char* const kPoorAdherence = "poor adherence to mode possible : 80\n";

struct BuildCase {
  const char* label;
  std::vector<std::int32_t> kinds;
  const char* words;
  std::int32_t startCursor;
  int result;
  std::string output;
  std::vector<std::string> raised;  // records; the script's status is raised iff result is -1
  // After a failure it stands where the failing grouping was to begin, which is the alignment's
  // start when one of its categories failed. After a pass it stands just behind the last grouping.
  std::int32_t cursor;              // after the build
  // The number of groupings that the kinds ask for, not of those read: row A2 expects 1 with no
  // record built, and row B2 expects 2 although the second category failed. Row A1 stops before
  // the counting and leaves 0.
  std::int32_t categoryCount;
  std::int32_t alignmentCount;
  // A record that failed on its first word and one that was never reached both read "/0[]"; only
  // `raised` tells them apart.
  const char* built;                // describe() of the records
};

// An alignment's length is two opening words, its categories' counts and one closing word. In the
// 19-word example the category takes words 3 to 7 and the alignment begins at 8 and takes 2 + 4 +
// 4 + 1 = 11 words, so the cursor ends at 19. A stray word before "#aend" is not counted: the row
// with "x" ends at 9 although the script has 10 words, and a grouping after such an alignment
// would begin on the "#aend".
const BuildCase kCases[] = {
    // One row for each failure, in the order the builder tests them.
    {"A1 cursor past the last word", {C}, "#mode standard day", 4, -1,
     "queried index is too high : 20\n", {}, 4, 0, 0, ""},
    {"A2 corrupt kind value", {C, 7}, "#mode standard day #cat a #cend", 3, -1,
     "corrupt data grouping value : 23\n", {}, 3, 1, 0, ""},
    {"B1 top-level category after the last word", {C}, "#mode standard day", 3, -1,
     std::string("current object is too high : 21\n") + kPoorAdherence, {"cat0"}, 3, 1, 0,
     "cat /0[]; "},
    {"B2 top-level category not at #cat", {C, C}, "#mode standard day #cat a #cend #align b #aend",
     3, -1, std::string("bad initial position : 50\n") + kPoorAdherence, {"cat1"}, 6, 2, 0,
     "cat a/3[#cat a #cend]; cat /0[]; "},
    {"B4 top-level category without #cend", {C}, "#mode standard day #cat a x y", 3, -1,
     std::string("no category termination : 53\n") + kPoorAdherence, {"cat0"}, 3, 1, 0,
     "cat a/0[]; "},
    {"C1 alignment after the last word", {C, A}, "#mode standard day #cat a #cend", 3, -1,
     std::string("current object is too high : 21\n") + kPoorAdherence, {"align0"}, 6, 1, 1,
     "cat a/3[#cat a #cend]; align /0{}; "},
    {"C2 alignment not at #align", {A}, "#mode standard day #cat a #cend", 3, -1,
     std::string("bad initial position : 51\n") + kPoorAdherence, {"align0"}, 3, 0, 1,
     "align /0{}; "},
    {"C4 alignment without #aend", {A}, "#mode standard day #align plan #cat a #cend", 3, -1,
     std::string("no alignment termination : 54\n") + kPoorAdherence, {"align0"}, 3, 0, 1,
     "align plan/0{}; "},
    // The first category runs past the "#aend" to the last word, so the
    // second starts after it.
    {"B1 category of an alignment after the last word", {A},
     "#mode standard day #align plan #cat a #cat b #aend #cend", 3, -1,
     std::string("queried index is too high : 20\n") + kPoorAdherence, {"align0.cat1"}, 3, 0, 1,
     "align plan/2{a/6[#cat a #cat b #aend #cend], /0[]}; "},
    {"B2 word between two categories of an alignment", {A},
     "#mode standard day #align plan #cat a #cend x #cat b #cend #aend", 3, -1,
     std::string("bad initial position : 50\n") + kPoorAdherence, {"align0.cat1"}, 3, 0, 1,
     "align plan/2{a/3[#cat a #cend], /0[]}; "},
    {"B4 category of an alignment without #cend", {A},
     "#mode standard day #align plan #cat a #aend", 3, -1,
     std::string("no category termination : 53\n") + kPoorAdherence, {"align0.cat0"}, 3, 0, 1,
     "align plan/1{a/0[]}; "},
    {"#cat as the last word leaves the name empty", {C}, "#mode standard day #cat", 3, -1,
     std::string("no category termination : 53\n") + kPoorAdherence, {"cat0"}, 3, 1, 0,
     "cat /0[]; "},
    {"extra #cat inside the last category of an alignment", {A},
     "#mode standard day #align plan #cat a #cat #cend #aend", 3, -1,
     std::string("bad initial position : 50\n") + kPoorAdherence, {"align0.cat1"}, 3, 0, 1,
     "align plan/2{a/4[#cat a #cat #cend], /0[]}; "},
    {"extra word before #aend, then a category", {A, C},
     "#mode standard day #align plan #cat a #cend x #aend #cat b #cend", 3, -1,
     std::string("bad initial position : 50\n") + kPoorAdherence, {"cat0"}, 9, 1, 1,
     "cat /0[]; align plan/1{a/3[#cat a #cend]}; "},
    {"extra word before #aend, then an alignment", {A, A},
     "#mode standard day #align p #cat a #cend x #aend #align q #aend", 3, -1,
     std::string("bad initial position : 51\n") + kPoorAdherence, {"align1"}, 9, 0, 2,
     "align p/1{a/3[#cat a #cend]}; align /0{}; "},
    {"category keyword in capitals", {C}, "#mode standard day #CAT a #cend", 3, -1,
     std::string("bad initial position : 50\n") + kPoorAdherence, {"cat0"}, 3, 1, 0,
     "cat /0[]; "},
    // The name word is part of the count: "#cat" as the name adds a second
    // category, which begins at the "#aend".
    {"alignment named #cat", {A}, "#mode standard day #align #cat #cat a #cend #aend", 3, -1,
     std::string("bad initial position : 50\n") + kPoorAdherence, {"align0.cat1"}, 3, 0, 1,
     "align #cat/2{a/3[#cat a #cend], /0[]}; "},
    // "#aend" as the name ends the count at once: no categories, so the
    // alignment is three words long and the next grouping starts inside the
    // category after it.
    {"alignment named #aend", {A, C}, "#mode standard day #align #aend #cat a #cend", 3, -1,
     std::string("bad initial position : 50\n") + kPoorAdherence, {"cat0"}, 6, 1, 1,
     "cat /0[]; align #aend/0{}; "},

    // Well-formed scripts.
    {"the 19-word example", {C, A},
     "#mode standard day #cat 08:00 a b #cend #align plan #cat 08:00 x #cend "
     "#cat 09:00 y #cend #aend",
     3, 0, "", {}, 19, 1, 1,
     "cat 08:00/5[#cat 08:00 a b #cend]; "
     "align plan/2{08:00/4[#cat 08:00 x #cend], 09:00/4[#cat 09:00 y #cend]}; "},
    {"#cend as the name closes the category", {C, C}, "#mode standard day #cat #cend #cat b #cend",
     3, 0, "", {}, 8, 2, 0, "cat #cend/2[#cat #cend]; cat b/3[#cat b #cend]; "},
    {"#cend as the name and the last word", {C}, "#mode standard day #cat #cend", 3, 0, "", {}, 5,
     1, 0, "cat #cend/2[#cat #cend]; "},
    {"alignment of three words", {A, C}, "#mode standard day #align plan #aend #cat b #cend", 3, 0,
     "", {}, 9, 1, 1, "cat b/3[#cat b #cend]; align plan/0{}; "},
    {"#aend as an entry of an alignment's category", {A},
     "#mode standard day #align plan #cat a #aend #cend #aend", 3, 0, "", {}, 10, 0, 1,
     "align plan/1{a/4[#cat a #aend #cend]}; "},
    {"#cat, #align and #aend as entries of a category", {C},
     "#mode standard day #cat a #cat #align #aend #cend", 3, 0, "", {}, 9, 1, 0,
     "cat a/6[#cat a #cat #align #aend #cend]; "},
    {"extra word before the last alignment's #aend", {A},
     "#mode standard day #align plan #cat a #cend x #aend", 3, 0, "", {}, 9, 0, 1,
     "align plan/1{a/3[#cat a #cend]}; "},
    {"words after the last grouping", {C}, "#mode standard day #cat a #cend junk #cat", 3, 0, "",
     {}, 6, 1, 0, "cat a/3[#cat a #cend]; "},
    {"mode without kinds", {}, "#mode standard day #cat a #cend", 3, 0, "", {}, 3, 0, 0, ""},
    {"mode without kinds, cursor at the end", {}, "#mode standard day", 3, 0, "", {}, 3, 0, 0,
     ""},
};

// Goes through the table with a new script and mode for each row, so no flag, count or record
// carries over. The checks are EXPECTs, so a row that differs shows its other differences too and
// the rows after it still run.
TEST(GroupingBuilder, BuildsTheModesGroupingsOrReportsTheFirstFailure) {
  for (const BuildCase& c : kCases) {
    SCOPED_TRACE(c.label);
    jtqScript script;
    jtqMode mode;
    setUp(script, mode, c.words, c.kinds, c.startCursor);
    jtqCapturedConsole console;

    // Has to come first: the checks below read what this call leaves behind.
    EXPECT_EQ(script.buildGroupings(mode), c.result);
    EXPECT_EQ(console.output(), c.output);
    EXPECT_EQ(script.status.raised, c.result == 0 ? 0 : 1);
    EXPECT_EQ(raisedRecords(script), c.raised);
    EXPECT_EQ(script.cursor, c.cursor);
    EXPECT_EQ(script.categoryCount, c.categoryCount);
    EXPECT_EQ(script.alignmentCount, c.alignmentCount);
    EXPECT_EQ(describe(script), c.built);
    // Expected alike in rows that pass and rows that fail: the cause of a failure goes to the
    // console, and the script's own message and code do not carry it.
    EXPECT_STREQ(script.status.message, "unspecified error");
    EXPECT_EQ(script.status.code, 0);
  }
}

// The build stops in the alignment's second category, which would begin at word 11, the stray "x".
// That leaves records in three states to release: read whole, failed, and never reached, the last
// being the top-level category "c".
TEST(GroupingBuilder, ReleaseAfterAFailedBuildFreesEveryRecord) {
  jtqScript script;
  jtqMode mode;
  setUp(script, mode,
        "#mode standard day #cat t #cend #align plan #cat a #cend x #cat b #cend #aend #cat c "
        "#cend",
        {C, A, C});
  jtqCapturedConsole console;
  ASSERT_EQ(script.buildGroupings(mode), -1);
  ASSERT_EQ(describe(script),
            "cat t/3[#cat t #cend]; cat /0[]; align plan/2{a/3[#cat a #cend], /0[]}; ");

  releaseCategories(script.categoryCount, script.categories);
  releaseAlignments(script.alignmentCount, script.alignments);
  EXPECT_TRUE(script.categories.empty());
  // Being empty is not enough, since a cleared vector keeps its memory; a capacity of 0 shows that
  // the storage itself was given up.
  EXPECT_EQ(script.categories.capacity(), 0u);
  EXPECT_TRUE(script.alignments.empty());
  EXPECT_EQ(script.alignments.capacity(), 0u);
}

// The counts say 1 and 1 although the corrupt third kind stopped the build before it made the
// arrays, so a release that trusted the count and indexed the array would read past its end.
TEST(GroupingBuilder, ReleaseSkipsArraysThatACorruptKindLeftUnmade) {
  jtqScript script;
  jtqMode mode;
  setUp(script, mode, "#mode standard day #cat a #cend", {C, A, -1});
  jtqCapturedConsole console;
  ASSERT_EQ(script.buildGroupings(mode), -1);
  ASSERT_EQ(script.categoryCount, 1);
  ASSERT_EQ(script.alignmentCount, 1);

  releaseCategories(script.categoryCount, script.categories);
  releaseAlignments(script.alignmentCount, script.alignments);
  EXPECT_TRUE(script.categories.empty());
  EXPECT_TRUE(script.alignments.empty());
  // Still the build's one line: neither release may report anything.
  EXPECT_EQ(console.output(), "corrupt data grouping value : 23\n");
}

// Whether a failed build read every word: only a grouping that looked for
// its closing word up to the last word, without meeting the "#aend" of the
// alignment that it stands in, leaves none unread.
TEST(GroupingBuilderReadToEnd, IsSetOnlyWhenAGroupingRanOnToTheLastWord) {
  // In the case with a category after the "#aend", the words "#cat a #cat b #aend #cend #cat c"
  // begin at word 8. Two "#cat" are counted before the "#aend" at 12; the first category closes at
  // 13, so the second begins at 14, already behind the "#aend", and its search runs to the last
  // word: true. With "#cat 08:00 x #aend y" the search meets the "#aend" on its way: false.
  struct Case {
    const char* what;
    std::string words;  // after the header
    std::vector<std::int32_t> kinds;
    int result;
    bool readToEnd;
  } cases[] = {
      {"a build that passes", "#cat h #cend #align p #cat 08:00 x #cend #aend", {C, A}, 0, false},
      {"a top-level category without #cend", "#cat h a b", {C}, -1, true},
      {"a top-level category that runs past an #aend", "#cat h #aend x", {C}, -1, true},
      {"an alignment without #aend", "#cat h #cend #align p #cat 08:00 x #cend", {C, A}, -1, true},
      {"an alignment's category without #cend, which runs past the #aend",
       "#cat h #cend #align p #cat 08:00 x #aend y", {C, A}, -1, false},
      {"an alignment's category without #cend, after the #aend",
       "#cat h #cend #align p #cat a #cat b #aend #cend #cat c", {C, A}, -1, true},
      {"a category that does not begin with #cat", "#cend h", {C}, -1, false},
      {"a script that ends before its grouping", "", {C}, -1, false},
  };
  for (const Case& c : cases) {
    jtqScript script;
    jtqMode mode;
    setUp(script, mode, "#mode standard day " + c.words, c.kinds);
    jtqCapturedConsole console;
    EXPECT_EQ(script.buildGroupings(mode), c.result) << c.what;
    EXPECT_EQ(script.readToEnd, c.readToEnd) << c.what;
  }
}

// Where a build stopped in an alignment, as the repair rounds find it: the
// categories read are the first ones, the failed one the last of them.
TEST(GroupingBuilderCategoriesRead, CountsTheCategoriesUpToTheOneThatFailed) {
  struct Case {
    const char* what;
    std::string words;  // after the header
    // Includes the failed category. In "#align p #cat a #cat b #cend #cat c #cend #aend" three are
    // counted; the first takes words 5 to 9, the second 10 to 12, and the third would begin on the
    // "#aend" at 13 and fails, so 3 are read.
    std::size_t read;
    // False both for a build that passes and for an alignment that fails itself; `read` tells them
    // apart, 3 against 0.
    bool lastFailed;
  } cases[] = {
      {"a build that passes", "#align p #cat a #cend #cat b #cend #cat c #cend #aend", 3, false},
      {"the first category fails", "#align p x #cat b #cend #cat c #cend #aend", 1, true},
      {"the second one fails", "#align p #cat a #cend x #cat c #cend #aend", 2, true},
      {"a category runs on into the next", "#align p #cat a #cat b #cend #cat c #cend #aend", 3,
       true},
      {"the alignment itself fails", "#align p #cat a #cend", 0, false},
  };
  for (const Case& c : cases) {
    jtqScript script;
    jtqMode mode;
    setUp(script, mode, "#mode standard day " + c.words, {A});
    jtqCapturedConsole console;
    // The result is left unchecked because the cases include a build that passes and builds that
    // fail.
    script.buildGroupings(mode);
    const jtqAlignment& alignment = script.alignments[0];
    const std::size_t read = categoriesRead(alignment);
    EXPECT_EQ(read, c.read) << c.what;
    // The test for 0 must come first: with no category read, `read - 1` would wrap round to the
    // largest size_t and index far outside the array.
    EXPECT_EQ(read > 0 && alignment.categories[read - 1].status.raised, c.lastFailed) << c.what;
  }
}

}  // namespace
