/*
 * Checks the word copy through text: one helper prints the words with their origins, another the
 * run length at each word, and the tables compare these with strings written out by hand. Each row
 * edits a copy of its own, so no row depends on another. The last test follows words out on loan
 * and back.
 */
#include "repair/word_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The copy's words, each with its origin: "word@index" for a whole word,
// "word@index+offset/length" for a part, a trailing "$" for the point after.
std::string shown(const jtqWordCopy& copy) {
  std::string text;
  for (std::size_t i = 0; i < copy.words().size(); ++i) {
    // origin() returns by value; binding the result to a const reference keeps it alive for the
    // loop body.
    const jtqWordOrigin& origin = copy.origin(i);
    if (!text.empty()) text += ' ';
    text += copy.words()[i] + "@" + std::to_string(origin.word);
    // A whole word has offset 0 and length -1 and prints no part. A first part also has offset 0,
    // so its length must be tested too: "Walk" prints as "@1+0/4".
    if (origin.offset != 0 || origin.length >= 0) {
      text += "+" + std::to_string(origin.offset) + "/" + std::to_string(origin.length);
    }
    if (origin.atEnd) text += "$";
  }
  return text;
}

TEST(WordCopyTest, EditsKeepWhereEachWordCameFrom) {
  struct Case {
    const char* what;
    void (*edit)(jtqWordCopy&);
    const char* words;
  } cases[] = {
      {"untouched", [](jtqWordCopy&) {}, "#cat@0 Walk#cend@1 #aend@2"},
      {"a word inserted after another",
       [](jtqWordCopy& c) { c.insert(2, "#cend"); }, "#cat@0 Walk#cend@1 #cend@1$ #aend@2"},
      {"a word inserted first", [](jtqWordCopy& c) { c.insert(0, "#mode"); },
       "#mode@0 #cat@0 Walk#cend@1 #aend@2"},
      {"a word inserted at the end", [](jtqWordCopy& c) { c.insert(3, "#aend"); },
       "#cat@0 Walk#cend@1 #aend@2 #aend@2$"},
      {"a word replaced", [](jtqWordCopy& c) { c.replace(2, "#cend"); },
       "#cat@0 Walk#cend@1 #cend@2"},
      {"a word split", [](jtqWordCopy& c) { c.split(1, 4); },
       "#cat@0 Walk@1+0/4 #cend@1+4/-1 #aend@2"},
      {"a part split again",
       [](jtqWordCopy& c) {
         c.split(1, 4);
         // Indexes count the words as they stand after the edit before: word 2 is now "#cend", and
         // its cut at 2 begins the last part at byte 4 + 2 = 6 of the original word.
         c.split(2, 2);
       },
       "#cat@0 Walk@1+0/4 #c@1+4/2 end@1+6/-1 #aend@2"},
      {"the first part split again",
       [](jtqWordCopy& c) {
         c.split(1, 4);
         c.split(1, 1);
       },
       "#cat@0 W@1+0/1 alk@1+1/3 #cend@1+4/-1 #aend@2"},
      {"after an insertion, the later words",
       [](jtqWordCopy& c) {
         c.insert(1, "x");
         c.split(2, 4);
       },
       "#cat@0 x@0$ Walk@1+0/4 #cend@1+4/-1 #aend@2"},
      {"a later edit first, then an earlier one",
       [](jtqWordCopy& c) {
         // Working from the back leaves the earlier indexes as they were, so split(1, 4) still
         // meets "Walk#cend".
         c.insert(3, "#aend");
         c.split(1, 4);
         c.insert(0, "#mode");
       },
       "#mode@0 #cat@0 Walk@1+0/4 #cend@1+4/-1 #aend@2 #aend@2$"},
      {"the words between two edits keep their own",
       [](jtqWordCopy& c) {
         c.insert(1, "x");
         c.insert(3, "y");
       },
       "#cat@0 x@0$ Walk#cend@1 y@1$ #aend@2"},
  };
  for (const Case& c : cases) {
    jtqWordCopy copy({"#cat", "Walk#cend", "#aend"});
    c.edit(copy);
    EXPECT_EQ(shown(copy), c.words) << c.what;
  }
}

// For each word, how many words from it on stand for the original's words
// one after the other.
std::string runs(const jtqWordCopy& copy) {
  std::string text;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    if (!text.empty()) text += ' ';
    text += std::to_string(copy.runFrom(i));
  }
  return text;
}

// A replaced word stays in its run, while an inserted or split one shows 0 and ends the run before
// it. Splitting word 1 of four gives "1 0 0 2 1".
TEST(WordCopyTest, RunsOfUntouchedWordsEndAtEachEdit) {
  struct Case {
    const char* what;
    void (*edit)(jtqWordCopy&);
    const char* runs;
  } cases[] = {
      {"untouched", [](jtqWordCopy&) {}, "4 3 2 1"},
      {"a word inserted", [](jtqWordCopy& c) { c.insert(2, "#cend"); }, "2 1 0 2 1"},
      {"a word inserted first", [](jtqWordCopy& c) { c.insert(0, "#mode"); }, "0 4 3 2 1"},
      {"a word replaced", [](jtqWordCopy& c) { c.replace(1, "#cend"); }, "4 3 2 1"},
      {"a word split", [](jtqWordCopy& c) { c.split(1, 4); }, "1 0 0 2 1"},
      {"two edits",
       [](jtqWordCopy& c) {
         c.insert(3, "y");
         // The second insertion cuts the run of three that the first left in front of "y", giving
         // runs of 1 and 2 around "x".
         c.insert(1, "x");
       },
       "1 0 2 1 0 1"},
  };
  for (const Case& c : cases) {
    jtqWordCopy copy({"#cat", "Walk#cend", "#aend", "#aend"});
    c.edit(copy);
    EXPECT_EQ(runs(copy), c.runs) << c.what;
  }
}

TEST(WordCopyTest, LentWordsComeBackAndTheirOriginsStay) {
  jtqWordCopy copy({"#cat", "Walk#cend", "#aend"});
  copy.split(1, 4);
  std::vector<std::string> lent = copy.lend();
  EXPECT_TRUE(copy.words().empty());
  // The count is kept apart from the words, so it still includes the word that the split added.
  EXPECT_EQ(copy.size(), 4u);
  // Word 3 is the original word 2, moved one place on by the split.
  EXPECT_EQ(copy.origin(3).word, 2);
  EXPECT_EQ(lent, (std::vector<std::string>{"#cat", "Walk", "#cend", "#aend"}));
  copy.giveBack(std::move(lent));
  EXPECT_EQ(shown(copy), "#cat@0 Walk@1+0/4 #cend@1+4/-1 #aend@2");
}

}  // namespace
