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

void setUp(jtqScript& script, jtqMode& mode, std::vector<std::string> words,
           const std::vector<std::int32_t>& kinds) {
  setUpBuild(script, mode, std::move(words), kinds);
}

std::string describe(const jtqCategory& category) {
  std::string text = category.name + "@" + std::to_string(category.firstWord) + "/" +
                     std::to_string(category.count) + (category.status.raised ? "!" : "") + "[";
  for (const std::string& item : category.items) text += item + " ";
  return text + "]";
}

// Everything a build leaves: each record with where it began and whether
// it failed, the cursor, the script's status and whether it read to the end.
std::string describe(const jtqScript& script) {
  std::string text;
  for (const jtqCategory& category : script.categories) text += "cat " + describe(category) + "; ";
  for (const jtqAlignment& alignment : script.alignments) {
    text += "align " + alignment.name + "@" + std::to_string(alignment.firstWord) + "/" +
            std::to_string(alignment.count) + (alignment.status.raised ? "!" : "") + "{";
    for (const jtqCategory& category : alignment.categories) text += describe(category) + ", ";
    text += "}; ";
  }
  return text + "cursor " + std::to_string(script.cursor) + (script.status.raised ? " raised" : "") +
         (script.readToEnd ? " read to the end" : "");
}

// An edit of the words, as a repair makes it: `word` inserted before word
// `at`, word `at` replaced by `word`, or word `at` cut before byte `cut`.
struct Edit {
  enum { Insert, Replace, Split } kind;
  std::size_t at;
  const char* word;
  std::size_t cut;
};

void apply(const Edit& edit, std::vector<std::string>& words) {
  switch (edit.kind) {
    case Edit::Insert:
      words.insert(words.begin() + static_cast<std::ptrdiff_t>(edit.at), edit.word);
      break;
    case Edit::Replace:
      words[edit.at] = edit.word;
      break;
    case Edit::Split: {
      std::string tail = words[edit.at].substr(edit.cut);
      words[edit.at].resize(edit.cut);
      words.insert(words.begin() + static_cast<std::ptrdiff_t>(edit.at) + 1, tail);
      break;
    }
  }
}

// A build, its words edited, taken up again where the edit reaches it.
struct ResumeCase {
  const char* what;
  std::vector<std::int32_t> kinds;
  const char* words;  // after the header
  Edit edit;
  bool countKept;
  jtqBuildPoint point;
};

// The words that `edit` leaves, from the first after it on, and how many
// places on they then lie: what a build taken up again may take over.
void keptAfter(const Edit& edit, jtqBuildPoint& point) {
  point.keptFrom = static_cast<std::int64_t>(edit.kind == Edit::Insert ? edit.at : edit.at + 1);
  point.shift = edit.kind == Edit::Replace ? 0 : 1;
}

// Builds the words of `c`, then takes the build up again after its edit
// where resumePointAfter says, with room in each alignment's array for
// `spareCategories` more, and, when `takeOver`, told which words the edit
// left: the records, the report lines and the result are those of a build
// of the edited words from the start, and the point is the one the case
// names. An alignment whose count is made again keeps its array where it
// was when the room holds the new count.
void expectResumeAsFresh(const ResumeCase& c, bool firstFails, std::int32_t spareCategories,
                         bool takeOver) {
  const std::vector<std::string> words = wordsOf("#mode standard day " + std::string(c.words));
  ASSERT_LE(c.edit.at, words.size());
  std::vector<std::string> edited = words;
  apply(c.edit, edited);

  jtqScript fresh;
  jtqMode freshMode;
  setUp(fresh, freshMode, edited, c.kinds);
  std::string freshLines;
  int freshResult = 0;
  {
    jtqCapturedConsole console;
    freshResult = fresh.buildGroupings(freshMode);
    freshLines = console.output();
  }

  jtqScript script;
  jtqMode mode;
  setUp(script, mode, words, c.kinds);
  script.spareCategories = spareCategories;
  // Room for the word that the edit may add, as the check gives its
  // words: the records that stand show the words before the edit, which
  // must stay where they are.
  script.tokens.reserve(script.tokens.size() + 1);
  {
    jtqCapturedConsole console;
    ASSERT_EQ(script.buildGroupings(mode), firstFails ? -1 : 0);
  }
  const std::int64_t changed = static_cast<std::int64_t>(c.edit.at);
  jtqBuildPoint point = script.resumePointAfter(mode, changed, c.countKept);
  if (takeOver) keptAfter(c.edit, point);
  EXPECT_EQ(point.kindIndex, c.point.kindIndex);
  EXPECT_EQ(point.category, c.point.category);
  EXPECT_EQ(point.recount, c.point.recount);
  // The cases' alignments are the first.
  const jtqCategory* array = nullptr;
  std::size_t room = 0;
  if (!script.alignments.empty()) {
    array = script.alignments.front().categories.data();
    room = script.alignments.front().categories.capacity();
  }
  apply(c.edit, script.tokens);
  script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
  jtqCapturedConsole console;
  EXPECT_EQ(script.resumeGroupings(mode, point), freshResult);
  EXPECT_EQ(console.output(), freshLines);
  EXPECT_EQ(describe(script), describe(fresh));
  if (point.recount && !script.alignments.empty()) {
    const std::vector<jtqCategory>& categories = script.alignments.front().categories;
    if (!categories.empty() && categories.size() <= room) {
      EXPECT_EQ(categories.data(), array);
    }
  }
}

// expectResumeAsFresh with no room in the arrays and with room for four
// more categories, each told and not told which words the edit left.
void expectResumeAsFreshEveryWay(const ResumeCase& c, bool firstFails) {
  for (const std::int32_t spare : {0, 4}) {
    for (const bool takeOver : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + ", room for " + std::to_string(spare) + " categories" +
                   (takeOver ? ", told the words the edit left" : ""));
      expectResumeAsFresh(c, firstFails, spare, takeOver);
    }
  }
}

// A failed build, its words edited, taken up again where the edit reaches
// it, as a fresh build of the edited words would go on, and from the last
// point at which that holds, so that the records before it are not read
// again.
TEST(GroupingResume, GoesOnFromTheFirstReadingTheEditReachesAsAFreshBuildWould) {
  const ResumeCase cases[] = {
      {"a top-level category that ran into the next", {C, C}, "#cat h a #cat b #cend",
       {Edit::Insert, 6, "#cend", 0}, true, {0, -1}},
      {"the second top-level category, the first standing", {C, C, A},
       "#cat h #cend #cat b x #align p #cat 1 #cend #aend", {Edit::Insert, 9, "#cend", 0}, true,
       {1, -1}},
      {"an alignment's category that ran into the next, its count standing", {C, A},
       "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cat 2 y #cend #cat 3 z #cend #aend",
       {Edit::Insert, 15, "#cend", 0}, true, {1, 1}},
      {"the alignment's first category", {C, A},
       "#cat h #cend #align p #cat 1 x #cat 2 y #cend #aend", {Edit::Insert, 11, "#cend", 0},
       true, {1, 0}},
      {"a glued keyword split in an alignment's category", {C, A},
       "#cat h #cend #align p #cat 0 w #cend #cat 1 x#cend #cat 2 y #cend #aend",
       {Edit::Split, 14, nullptr, 1}, true, {1, 1}},
      {"a keyword's case that changes the alignment's count, counted again", {C, A, C},
       "#cat h #cend #align p #cat 0 w #cend #Cat 1 x #cend #aend #cat t #cend",
       {Edit::Replace, 12, "#cat", 0}, false, {1, 1, true}},
      {"a count made again from a #cat within a category before the edit", {C, A},
       "#cat h #cend #align p #cat 0 #cat #cend #cat 1 x #cend#cat 2 y #cend #cat 3 z #cend #aend",
       {Edit::Split, 15, nullptr, 5}, false, {1, 1, true}},
      {"a misspelt #cend in the alignment's last category", {C, A},
       "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cnd #aend",
       {Edit::Replace, 15, "#cend", 0}, true, {1, 1}},
      {"a missing #aend at the end", {C, A}, "#cat h #cend #align p #cat 1 x #cend",
       {Edit::Insert, 12, "#aend", 0}, false, {1, -1}},
      {"a grouping after a whole alignment, whose count stopped before the edit", {C, A, C},
       "#cat h #cend #align p #cat 1 x #cend #aend #Cat t #cend",
       {Edit::Replace, 13, "#cat", 0}, false, {2, -1}},
      {"a grouping after an alignment without categories", {C, A, C},
       "#cat h #cend #align p #aend #cat t", {Edit::Insert, 11, "#cend", 0}, true, {2, -1}},
      {"an edit that leaves the script still refused further on", {C, A},
       "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cat 2 y #cend #cat 3 z #aend",
       {Edit::Insert, 15, "#cend", 0}, true, {1, 1}},
      {"an alignment's category without #cend that ran past the #aend", {C, A, C},
       "#cat h #cend #align p #cat 0 w #cend #cat 1 x #aend #cat t #cend",
       {Edit::Insert, 15, "#cend", 0}, true, {1, 1}},
  };
  for (const ResumeCase& c : cases) expectResumeAsFreshEveryWay(c, true);
}

// A build that passed, its words edited as a keyword written amiss is
// mended, taken up again where the edit reaches it: an edit that may
// change an alignment's count has it counted again, the categories before
// the edit standing, with more categories or fewer, or none when no
// "#aend" is left to count to.
TEST(GroupingResume, CountsAnAlignmentAgainWhereTheEditMayChangeItsCount) {
  const ResumeCase cases[] = {
      {"a #cend glued to the next #cat, split: one category more", {C, A},
       "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cend#cat 2 y #cend #cat 3 z #cend #aend",
       {Edit::Split, 15, nullptr, 5}, false, {1, 1, true}},
      {"a #cat written amiss where the load took its #aend, after every category", {C, A},
       "#cat h #cend #align p #cat 0 w #cend #cta 1 x #cend #aend",
       {Edit::Replace, 12, "#cat", 0}, false, {1, 1, true}},
      {"the same in an alignment without categories", {C, A},
       "#cat h #cend #align p #cta 1 #cend #aend",
       {Edit::Replace, 8, "#cat", 0}, false, {1, 0, true}},
      {"an #aend made in a category: fewer categories", {C, A},
       "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cend #cat 2 y #cend #aend",
       {Edit::Replace, 14, "#aend", 0}, false, {1, 1, true}},
      {"the #aend lost: nothing left to count to", {C, A},
       "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cend #aend",
       {Edit::Replace, 16, "#cend", 0}, false, {1, 2, true}},
      {"a category more, then a grouping after the alignment", {C, A, C},
       "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cend#cat 2 y #cend #aend #cat t #cend",
       {Edit::Split, 15, nullptr, 5}, false, {1, 1, true}},
  };
  for (const ResumeCase& c : cases) expectResumeAsFreshEveryWay(c, false);
}

// The readings after an edit, taken over where a category begins where
// one read whole began, its word moved on by the edit: the categories of
// the alignment then lie one place on, or one place back, or where they
// were; the array's end cuts off those that no longer fit, the first one
// that failed is read again, and a reading that fails sooner than before
// leaves none of the records read before after it.
TEST(GroupingResume, TakesOverTheReadingsAfterTheEditAsAFreshBuildWouldMakeThem) {
  struct Case {
    ResumeCase resume;
    bool firstFails;
  } cases[] = {
      {{"a #cend inserted: the categories after it one place on, the last one cut off", {C, A},
        "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cat 2 y #cend #cat 3 z #cend "
        "#cat 4 #cend #aend",
        {Edit::Insert, 15, "#cend", 0}, true, {1, 1}},
       true},
      {{"a #cend made another word: the categories after it one place back, the one that "
        "then meets the #aend failing",
        {C, A},
        "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cend #cat 2 y #cend #cat 3 z #cend #aend",
        {Edit::Replace, 11, "x", 0}, true, {1, 0}},
       false},
      {{"a name replaced: the categories after it where they were", {C, A, C},
        "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cend #cat 2 y #cend #aend #cat t #cend",
        {Edit::Replace, 13, "one", 0}, true, {1, 1}},
       false},
      {{"a word inserted in a category: the failed one read again, failing again", {C, A},
        "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cend #cat 2 y #cend #cat 3 #aend",
        {Edit::Insert, 10, "v", 0}, true, {1, 0}},
       true},
      {{"a word inserted between two categories: the next one fails, those after it emptied",
        {C, A},
        "#cat h #cend #align p #cat 0 w #cend #cat 1 x #cend #cat 2 y #cend #cat 3 z #cend #aend",
        {Edit::Insert, 12, "v", 0}, true, {1, 1}},
       false},
      {{"a glued #cend split: one category taken over, the failed one read again", {C, A},
        "#cat h #cend #align p #cat 0 w#cend #cat 1 x #cend #cat 2 y #cend #cat 3 z #aend",
        {Edit::Split, 10, nullptr, 1}, true, {1, 0}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resume.what);
    expectResumeAsFresh(c.resume, c.firstFails, 0, true);
  }
}

}  // namespace
