/*
 * Runs one table of small mode sources through takeMode and then, written to a file, through
 * jtqMode's link check, count pass and read pass, and expects both routes to give the same refusal
 * and kinds. wordsOf splits a text at whitespace, which gives takeMode its words. The last test
 * checks how listModeDefinitions cuts words into definitions and how names are looked up among
 * them.
 */
#include "mode/mode_definitions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "errors/error_table.h"
#include "mode/grouping_kind.h"
#include "mode/mode.h"
#include "tests/support/captured_console.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

struct TakeCase {
  const char* what;
  const char* source;
  const char* name;
  // Compared by address, so it must point at the error table's own object; null means the mode is
  // taken.
  const jtqException* refusal;
  std::vector<std::int32_t> kinds;
};

// For "the later definition longer" the last count gives 2, the read pass takes "cat" from the
// first definition and then meets "#modedef", which is no kind: entry 0 is read, entry 1 keeps its
// starting Category.
const TakeCase kTakeCases[] = {
    {"one definition", "#modedef day cat align", "day", nullptr, {Category, Alignment}},
    {"words before the first definition", "day align #modedef day cat", "day", nullptr, {Category}},
    {"the name used as a kind word", "#modedef x day #modedef day align", "day", nullptr,
     {Alignment}},
    {"no such name", "#modedef other cat", "day", &errIncompleteOrNoneFound, {}},
    {"no kind words", "#modedef day #modedef other cat", "day", &errIncompleteOrNoneFound, {}},
    {"a word that is no kind", "#modedef day cat Align", "day", &errInvalidGroupingTag,
     {Category, Category}},
    // The count pass takes the later count, the read pass reads it from
    // each definition: "cat", then "cat" again.
    {"defined as cat align and later as cat", "#modedef day cat align #modedef x cat #modedef day cat",
     "day", nullptr, {Category}},
    {"defined twice in direct succession", "#modedef x cat align #modedef x cat #modedef", "x",
     &errInvalidGroupingTag, {Category, Alignment}},
    {"the later definition longer", "#modedef x cat #modedef y cat #modedef x cat align", "x",
     &errInvalidGroupingTag, {Category, Category}},
    {"the earlier definition longer", "#modedef x align cat align #modedef y cat #modedef x cat align",
     "x", nullptr, {Category, Alignment}},
};

TEST(ModeDefinitionsTest, TakesWhatTheRunsPassesTake) {
  for (const TakeCase& c : kTakeCases) {
    const jtqModeTaken taken = takeMode(wordsOf(c.source), c.name);
    EXPECT_EQ(taken.refusal, c.refusal) << c.what;
    // A refusal by the count pass comes before any kind is read, so its kinds are not compared.
    if (c.refusal == nullptr || c.refusal == &errInvalidGroupingTag) {
      EXPECT_EQ(taken.kinds, c.kinds) << c.what;
    }
  }
}

// The run's own passes, on a file, give what takeMode gives on its words.
TEST(ModeDefinitionsTest, TheRunOnAFileAgrees) {
  jtqTempWorkingDir dir;
  for (const TakeCase& c : kTakeCases) {
    dir.write("standard.jtq", c.source);
    jtqCapturedConsole console;
    jtqMode mode;
    mode.modeName = c.name;
    mode.linkName = "standard";
    ASSERT_EQ(mode.checkSourceLink(), 0);
    int result = mode.countKinds();
    if (result == 0) {
      // readKinds never writes past the size of kinds, so the array is sized first; Category is
      // what an entry shows if the read stops before it.
      mode.kinds.assign(static_cast<std::size_t>(mode.kindCount), Category);
      result = mode.readKinds();
    }
    const jtqModeTaken taken = takeMode(wordsOf(c.source), c.name);
    EXPECT_EQ(result != 0, taken.refusal != nullptr) << c.what;
    if (taken.refusal != nullptr) {
      EXPECT_EQ(console.output(), std::string(taken.refusal->message) + " : " +
                                      std::to_string(taken.refusal->code) + "\n")
          << c.what;
    }
    if (result == 0 || taken.refusal == &errInvalidGroupingTag) {
      EXPECT_EQ(mode.kinds, taken.kinds) << c.what;
    }
  }
}

TEST(ModeDefinitionsTest, ListsEachDefinitionAtItsKeyword) {
  // Counting from 0, the keywords stand at words 1, 5, 8 and 11; word 6 is a name and starts
  // nothing.
  const std::vector<jtqModeDefinition> definitions =
      listModeDefinitions(wordsOf("skipped #modedef day cat align #modedef #modedef x #modedef day cat #modedef"));
  ASSERT_EQ(definitions.size(), 4u);
  EXPECT_EQ(definitions[0].keyword, 1u);
  EXPECT_EQ(definitions[0].name, "day");
  EXPECT_EQ(definitions[0].kinds, (std::vector<std::string>{"cat", "align"}));
  // The word after "#modedef" is a name, whatever it says.
  EXPECT_EQ(definitions[1].name, "#modedef");
  EXPECT_EQ(definitions[1].kinds, (std::vector<std::string>{"x"}));
  EXPECT_EQ(definitions[2].keyword, 8u);
  EXPECT_FALSE(definitions[3].named);
  EXPECT_EQ(findModeDefinition(definitions, "day"), &definitions[0]);
  EXPECT_EQ(findModeDefinition(definitions, "x"), nullptr);
  EXPECT_EQ(countModeDefinitions(definitions, "day"), 2u);
  // The closing "#modedef" has an empty name but is not named, so an empty name finds nothing.
  EXPECT_EQ(countModeDefinitions(definitions, ""), 0u);
}

}  // namespace
