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

// A failed build, its words edited, taken up again where the edit reaches
// it: the records, the report lines and the result are those of a build of
// the edited words from the start, and the point is the last one at which
// that holds, so that the records before it are not read again.
TEST(GroupingResume, GoesOnFromTheFirstReadingTheEditReachesAsAFreshBuildWould) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> kinds;
    const char* words;  // after the header
    Edit edit;
    bool countKept;
    jtqBuildPoint point;
  } cases[] = {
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
      {"a keyword's case that changes the alignment's count", {C, A, C},
       "#cat h #cend #align p #cat 0 w #cend #Cat 1 x #cend #aend #cat t #cend",
       {Edit::Replace, 12, "#cat", 0}, false, {1, -1}},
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
  for (const Case& c : cases) {
    const std::vector<std::string> words = wordsOf("#mode standard day " + std::string(c.words));
    ASSERT_LE(c.edit.at, words.size()) << c.what;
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
    // Room for the word that the edit may add, as the check gives its
    // words: the records that stand show the words before the edit, which
    // must stay where they are.
    script.tokens.reserve(script.tokens.size() + 1);
    {
      jtqCapturedConsole console;
      ASSERT_EQ(script.buildGroupings(mode), -1) << c.what;
    }
    const std::int64_t changed = static_cast<std::int64_t>(c.edit.at);
    const jtqBuildPoint point = script.resumePointAfter(mode, changed, c.countKept);
    EXPECT_EQ(point.kindIndex, c.point.kindIndex) << c.what;
    EXPECT_EQ(point.category, c.point.category) << c.what;
    apply(c.edit, script.tokens);
    script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
    jtqCapturedConsole console;
    EXPECT_EQ(script.resumeGroupings(mode, point), freshResult) << c.what;
    EXPECT_EQ(console.output(), freshLines) << c.what;
    EXPECT_EQ(describe(script), describe(fresh)) << c.what;
  }
}

}  // namespace
