// One minute of playback reads the entries where they are held, or keeps
// their time texts for a whole playback: what it shows and reports must be
// what the entry query gives, minute after minute.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "mode/mode.h"
#include "playback/playback.h"
#include "playback/schedule_time.h"
#include "script/script.h"
#include "tests/support/captured_console.h"

namespace {

// At column 7, where entry texts are drawn, 38 blanks cover columns 7 to 44. Anything further
// right is left as it was.
const std::string kWipe(38, ' ');

// Words that records made here show, each record's in an array of its own
// that stays where it is, as a load's words stay in the script's array.
std::vector<std::string>& heldWords(std::vector<std::string> items) {
  // Adding at the end of a deque leaves its elements where they are, so the returned reference and
  // the spans made from it stay valid after later calls. Being static, the deque also keeps the
  // words alive after the test that asked for them.
  static std::deque<std::vector<std::string>> held;
  held.push_back(std::move(items));
  return held.back();
}

// The span points at the words and does not own them, so `words` must outlive the record and must
// not grow or shrink while the record is in use.
jtqCategory categoryOf(const std::vector<std::string>& words) {
  jtqCategory record;
  record.count = static_cast<std::int32_t>(words.size());
  // A record of "#cat" alone has no word 1, and its name stays at its default.
  if (words.size() > 1) record.name = words[1];
  record.items = jtqWordSpan(words.data(), words.size());
  return record;
}

// Going through heldWords keeps the words in place after the argument is gone; a span on the
// parameter itself would dangle on return.
jtqCategory category(std::vector<std::string> items) {
  return categoryOf(heldWords(std::move(items)));
}

// A loaded schedule: the header category, then one alignment of `entries`,
// under a mode of `kinds`.
void load(jtqScript& script, jtqMode& mode, const std::vector<std::int32_t>& kinds,
          std::vector<jtqCategory> entries) {
  mode.kinds = kinds;
  mode.kindCount = static_cast<std::int32_t>(kinds.size());
  script.categories.push_back(category({"#cat", "T", "S", "08:00", "08:05", "open", "#cend"}));
  script.categoryCount = 1;
  script.alignments.resize(1);
  script.alignmentCount = 1;
  // The count is taken here because the next line moves the entries away.
  script.alignments[0].count = static_cast<std::int32_t>(entries.size());
  script.alignments[0].categories = std::move(entries);
}

// Each case is drawn for 08:01 and then 08:02, and the whole output is compared as one string.
// That fixes the order of clock, reports, wipes and texts as well as their content.
TEST(MinuteCycle, ShowsAndReportsWhatTheEntryQueryGives) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> kinds;
    std::vector<std::vector<std::string>> entries;
    std::string output;  // of two minutes, 08:01 and 08:02
    bool scriptFailed;
    std::vector<bool> entriesFailed;
  };
  // In the third case the entry "#cat" comes first and has no item 1, so its report stands before
  // the wipe and "Tea" at 08:01 and stands alone at 08:02. In the last case the fault lies in the
  // mode, so the script's flag goes up and the entries' flags stay down. Two entries over two
  // minutes give four reports.
  const Case cases[] = {
      {"matching entries in entry order, the later one last",
       {Category, Alignment},
       {{"#cat", "08:02", "Walk", "#cend"},
        {"#cat", "08:01", "Tea", "#cend"},
        {"#cat", "08:01", "Toast", "#cend"}},
       "08:01" + kWipe + "Tea" + kWipe + "Toast" + "08:02" + kWipe + "Walk",
       false,
       {false, false, false}},
      {"an entry without a text shows its closing word",
       {Category, Alignment},
       {{"#cat", "08:02", "#cend"}},
       "08:01" "08:02" + kWipe + "#cend",
       false,
       {false}},
      {"an entry without a time reports every minute and never matches",
       {Category, Alignment},
       {{"#cat"}, {"#cat", "08:01", "Tea", "#cend"}},
       "08:01" "queried index is too high : 20\n" + kWipe + "Tea" +
           "08:02" "queried index is too high : 20\n",
       false,
       {true, false}},
      {"a mode whose second grouping is a category reports for every entry",
       {Category, Category, Alignment},
       {{"#cat", "08:01", "Tea", "#cend"}, {"#cat", "08:02", "Walk", "#cend"}},
       "08:01" "call too specific : 83\n" "call too specific : 83\n"
       "08:02" "call too specific : 83\n" "call too specific : 83\n",
       true,
       {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    jtqScript script;
    jtqMode mode;
    std::vector<jtqCategory> entries;
    for (const auto& items : c.entries) entries.push_back(category(items));
    load(script, mode, c.kinds, std::move(entries));
    for (const bool oneCycle : {false, true}) {
      SCOPED_TRACE(oneCycle ? "one cycle drawn twice" : "drawMinute twice");
      jtqCapturedConsole console;
      console.keepFrames = false;
      if (oneCycle) {
        // One cycle serves both minutes, so the second draw works with whatever the cycle has kept
        // since it was made.
        jtqMinuteCycle cycle(script, mode);
        cycle.draw(8, 1);
        cycle.draw(8, 2);
      } else {
        drawMinute(script, mode, 8, 1);
        drawMinute(script, mode, 8, 2);
      }

      EXPECT_EQ(console.output(), c.output);
      EXPECT_EQ(script.status.raised, c.scriptFailed ? 1 : 0);
      for (std::size_t i = 0; i < c.entriesFailed.size(); ++i) {
        EXPECT_EQ(script.alignments[0].categories[i].status.raised, c.entriesFailed[i] ? 1 : 0)
            << "entry " << i;
      }
    }
  }
}

// The minute step by step as playback's algorithm gives it, every item
// fetched by a query.
void queriedMinute(jtqScript& script, const jtqMode& mode, std::int32_t hour,
                   std::int32_t minute) {
  // Only values from 0 to 9 get a leading zero, so hour 8 and minute 1 give "08:01", and a
  // negative value keeps just its sign.
  writeOutput(std::string(hour >= 0 && hour <= 9 ? "0" : "") + std::to_string(hour) + ':' +
              (minute >= 0 && minute <= 9 ? "0" : "") + std::to_string(minute));
  for (std::int32_t i = 0; i < script.alignments[0].count; ++i) {
    // The text, item 2, is fetched only after the time has matched. An entry without a text
    // therefore reports in its matching minutes only, while one without a time reports in each
    // minute drawn.
    if (!timeTextMatches(queryEntryItem(script, mode, i, 1), hour, minute)) continue;
    // The wipe is written before the text is queried, so the report of a missing text comes after
    // the blanks in the output. Swapping the two would change the expected string.
    writeOutput(kWipe);
    writeOutput(queryEntryItem(script, mode, i, 2));
  }
}

TEST(MinuteCycle, AgreesWithTheQueriedMinuteOverADayOfOddTimeTexts) {
  // Time texts of every shape: well formed, other separators, too short,
  // empty-looking, bytes that are no digits (high ones included), hours
  // past 23 and below 0.
  const std::vector<std::string> texts = {"08:01", "08h02", "08:0",  "08",    "0",   "#cend",
                                          "24:00", "/9:59", "\x80\x90:00", "08:01x", "9:00",
                                          "07:60", "08:59", "00:00", "10:00", "08:3"};
  // The seed is fixed, and the values are reduced with % instead of a library distribution, so the
  // same entries are made on each run.
  std::mt19937 random(7);
  std::vector<std::vector<std::string>> shapes;
  for (int i = 0; i < 400; ++i) {
    const std::string& time = texts[random() % texts.size()];
    const std::string text = "text" + std::to_string(i);
    // Values 3 to 5 fall to the default, so about half of the entries are complete. The others
    // have "#cend" as their text, "#cend" as their time with no text, or no time at all.
    switch (random() % 6) {
      case 0: shapes.push_back({"#cat", time, "#cend"}); break;
      case 1: shapes.push_back({"#cat", "#cend"}); break;
      case 2: shapes.push_back({"#cat"}); break;
      default: shapes.push_back({"#cat", time, text, "note", "#cend"}); break;
    }
  }
  // Each call makes new records with words of their own, so a flag raised while drawing one script
  // cannot show up in the other.
  const auto makeEntries = [&shapes] {
    std::vector<jtqCategory> entries;
    for (const auto& items : shapes) entries.push_back(category(items));
    return entries;
  };
  jtqScript expectedScript;
  jtqMode expectedMode;
  load(expectedScript, expectedMode, {Category, Alignment}, makeEntries());
  jtqScript script;
  jtqMode mode;
  load(script, mode, {Category, Alignment}, makeEntries());

  std::string expected;
  {
    jtqCapturedConsole console;
    // This runs from 07:58 to 10:01, 124 minutes, and crosses three changes of the hour. The first
    // m is 478, which gives 478 / 60 = 7 and 478 % 60 = 58.
    for (std::int32_t m = 7 * 60 + 58; m < 10 * 60 + 2; ++m) {
      queriedMinute(expectedScript, expectedMode, m / 60, m % 60);
    }
    expected = console.output();
  }
  jtqCapturedConsole console;
  console.keepFrames = false;
  // The one cycle lives through all 124 minutes, so time texts kept from the start must still give
  // what a new query gives at the end.
  jtqMinuteCycle cycle(script, mode);
  for (std::int32_t m = 7 * 60 + 58; m < 10 * 60 + 2; ++m) cycle.draw(m / 60, m % 60);

  EXPECT_EQ(console.output(), expected);
  EXPECT_NE(expected.find(kWipe), std::string::npos);  // some entries matched
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    EXPECT_EQ(script.alignments[0].categories[i].status.raised,
              expectedScript.alignments[0].categories[i].status.raised)
        << "entry " << i;
  }
}

TEST(MinuteCycle, DrawMinuteReadsEachEntryAnewEveryCall) {
  jtqScript script;
  jtqMode mode;
  std::vector<jtqCategory> entries;
  // The reference is to the same array the entry's span points at, so a word assigned through it
  // is seen by the next read of the entry.
  std::vector<std::string>& words = heldWords({"#cat", "08:01", "Tea", "#cend"});
  entries.push_back(categoryOf(words));
  load(script, mode, {Category, Alignment}, std::move(entries));
  jtqCapturedConsole console;
  console.keepFrames = false;

  drawMinute(script, mode, 8, 1);
  EXPECT_EQ(console.cellsAt(2, 7, 5), "Tea  ");
  // The entry's words change where they are held.
  words[1] = "08:02";
  // Words are replaced in place. Adding one could move the array and leave the entry's span
  // pointing at freed memory.
  words[2] = "Walk";
  drawMinute(script, mode, 8, 1);
  // The 08:01 before this call now writes the clock alone, because the entry has moved to 08:02. A
  // time text kept from the first call would have matched once more.
  drawMinute(script, mode, 8, 2);
  EXPECT_EQ(console.output(), "08:01" + kWipe + "Tea" + "08:01" "08:02" + kWipe + "Walk");
}

}  // namespace
