/*
 * Checks that built records point into the script's word array, and that empty or released views
 * show nothing. The first test builds a lone category and an alignment holding two more from one
 * word list, compares addresses at offsets from each record's firstWord, then releases the records
 * and looks at the array again. The second works on views alone, without a build.
 */
#include "script/word_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mode/mode.h"
#include "script/grouping.h"
#include "script/script.h"
#include "tests/support/captured_console.h"
#include "tests/support/script_words.h"

namespace {

// Every word is stored once: a built record's items and name are the
// script's own words, where they lie in its word array, not copies.
TEST(WordView, BuiltRecordsShowTheScriptsOwnWords) {
  jtqScript script;
  jtqMode mode;
  setUpBuild(script, mode,
             wordsOf("#mode standard day #cat T S 08:00 08:00 go #cend "
                     "#align plan #cat 08:01 a #cend #cat 08:02 b c #cend #aend"),
             {Category, Alignment});
  jtqCapturedConsole console;
  ASSERT_EQ(script.buildGroupings(mode), 0);

  // The lone category and the alignment's nested ones go through the same checks; the pointers
  // serve only until the records are released below.
  std::vector<const jtqCategory*> records{&script.categories[0]};
  for (const jtqCategory& entry : script.alignments[0].categories) records.push_back(&entry);
  for (const jtqCategory* record : records) {
    const auto first = static_cast<std::size_t>(record->firstWord);
    ASSERT_EQ(record->items.size(), static_cast<std::size_t>(record->count));
    for (std::size_t i = 0; i < record->items.size(); ++i) {
      // Compares addresses, not text: a copied word would have equal text and still fail here.
      EXPECT_EQ(&record->items[i], &script.tokens[first + i]) << record->name.text() << " " << i;
    }
    EXPECT_EQ(&record->name.text(), &script.tokens[first + 1]);
  }
  const jtqAlignment& plan = script.alignments[0];
  EXPECT_EQ(&plan.name.text(), &script.tokens[static_cast<std::size_t>(plan.firstWord) + 1]);

  // Released, a record shows no words; the words stay the script's.
  releaseCategories(script.categoryCount, script.categories);
  releaseAlignments(script.alignmentCount, script.alignments);
  // The mode takes 3 words, the first category 7 and the alignment 12, which makes 22 and puts
  // "#align" at index 10.
  EXPECT_EQ(script.tokens.size(), 22u);
  EXPECT_EQ(script.tokens[10], "#align");
}

TEST(WordView, AViewOfNoWordReadsAsTheEmptyText) {
  const jtqWordView none;
  EXPECT_EQ(none.text(), "");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ("[" + none + "]", "[]");
  const jtqWordSpan nothing;
  EXPECT_TRUE(nothing.empty());
  EXPECT_EQ(nothing.begin(), nothing.end());

  jtqCategory record;
  const std::vector<std::string> words{"#cat", "x", "#cend"};
  record.items = jtqWordSpan(words.data(), words.size());
  releaseWords(record.items);
  EXPECT_TRUE(record.items.empty());
}

}  // namespace
