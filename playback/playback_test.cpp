/*
 * Plays small schedules written as plain words and checks the screen, the raw output, the cursor
 * moves and the clock readings they leave behind. A test first loads its words, which are split
 * into tokens and go through the header read and the grouping build, and then plays the script on
 * a captured console. That console keeps a frame for each minute's wait, and the helpers cut the
 * clock and the entry text out of those frames. Some tests skip the playback loop and draw single
 * minutes, and the last ones query entry items on records built by hand.
 */
#include "playback/playback.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "mode/mode.h"
#include "script/script.h"
#include "tests/support/captured_console.h"
#include "tests/support/daily_plan.h"

namespace {

using Screen = jtqCapturedConsole::Screen;

// The captured console, also noting how far the clock had gone at each
// flush: a flush opens every wait, so the steps between the notes are the
// waits' lengths. A playback that runs past a day of minutes is stopped
// with an exception, so that a clock that never reaches its end fails the
// test instead of hanging it.
class RecordingConsole : public jtqCapturedConsole {
 public:
  void flush() override {
    jtqCapturedConsole::flush();
    clockAtFlush.push_back(clockNow);
  }
  int readClock() override {
    // The limit is tested where the clock is read because a wait does its work there. With 24 * 60
    // = 1440 minutes allowed, the first reading after the 1441st flush throws.
    if (clockAtFlush.size() > kMinutesAllowed) throw std::runtime_error("playback did not end");
    return jtqCapturedConsole::readClock();
  }
  std::vector<int> clockAtFlush;
  static constexpr std::size_t kMinutesAllowed = 24 * 60;
};

// Five cells hold a clock such as "08:00" or "-1:-1"; a longer one would be cut.
std::string clockOf(const Screen& screen) { return cellsOf(screen, 2, 1, 5); }

// The entry area, row 2 from column 7, trailing blanks removed.
std::string entryOf(const Screen& screen) {
  std::string text = cellsOf(screen, 2, 7, 57);
  // On an all-blank area find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased and the result is empty. The 57 cells read above run from column 7 to column 63.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A day with the given header times and entries (each "time text").
std::string day(const std::string& start, const std::string& end,
                const std::vector<std::string>& entries) {
  // Counting "#cat" as item 0, the title is item 1, the subtitle 2, the start 3, the end 4 and the
  // opening text 5. The words are later split at blanks, so a field with a blank in it would shift
  // the items behind it.
  std::string words = "#mode standard day #cat Daily Plan " + start + " " + end + " waiting #cend #align plan";
  for (const std::string& entry : entries) words += " #cat " + entry + " #cend";
  return words + " #aend";
}

// Loads `words` as a script under a mode of `kinds`, through the real
// header read and grouping build.
void loadScript(jtqScript& script, jtqMode& mode, const std::string& words,
                std::vector<std::int32_t> kinds = {Category, Alignment}) {
  std::istringstream in(words);
  for (std::string word; in >> word;) script.tokens.push_back(word);
  script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
  ASSERT_EQ(script.readHeader(mode), 0);
  // The kinds passed in replace what the header read put into the mode, and they must be set
  // before the groupings are built from it. The count is taken before the vector is moved from.
  mode.kindCount = static_cast<std::int32_t>(kinds.size());
  mode.kinds = std::move(kinds);
  ASSERT_EQ(script.buildGroupings(mode), 0);
  ASSERT_FALSE(script.status.raised);
}

class PlaybackTest : public ::testing::Test {
 protected:
  void load(const std::string& words, std::vector<std::int32_t> kinds = {Category, Alignment}) {
    // A failed ASSERT leaves only the function it stands in, so without this wrapper a failure
    // inside loadScript would go unnoticed here.
    ASSERT_NO_FATAL_FAILURE(loadScript(script, mode, words, std::move(kinds)));
  }

  // The console is made at the first call, which in these tests comes after the load, so what it
  // captures starts with the drawing.
  RecordingConsole& screen() {
    if (!console) console.emplace();
    return *console;
  }

  void play() {
    // Makes sure a console is capturing even when the test has not asked for one yet.
    screen();
    playSchedule(script, mode, header);
  }

  // Gives one string for each frame kept so far, in the order the minutes were drawn, so it is
  // empty before a playback and for a playback that draws no minute.
  std::vector<std::string> clocks() {
    std::vector<std::string> shown;
    for (const Screen& frame : screen().frames()) shown.push_back(clockOf(frame));
    return shown;
  }

  std::vector<std::string> entries() {
    std::vector<std::string> shown;
    for (const Screen& frame : screen().frames()) shown.push_back(entryOf(frame));
    return shown;
  }

  jtqScript script;
  jtqMode mode;
  jtqScheduleHeader header;
  // Left empty by the tests that make a console of their own for each case, so that two are not
  // alive at once.
  std::optional<RecordingConsole> console;
};

TEST_F(PlaybackTest, PlaysTheDailyPlanMinuteByMinute) {
  load(kDailyPlan);
  RecordingConsole& c = screen();
  play();

  EXPECT_EQ(header.title, "Daily");
  EXPECT_EQ(header.subtitle, "Plan");
  EXPECT_EQ(header.start.hour, 8);
  EXPECT_EQ(header.start.minute, 0);
  EXPECT_EQ(header.end.hour, 8);
  EXPECT_EQ(header.end.minute, 5);

  // One frame per minute, taken as its wait begins; 08:05 is never drawn.
  EXPECT_EQ(clocks(), (std::vector<std::string>{"08:00", "08:01", "08:02", "08:03", "08:04"}));
  EXPECT_EQ(entries(),
            (std::vector<std::string>{"waiting", "Breakfast", "Breakfast", "Walk", "Walk"}));
  for (const Screen& frame : c.frames()) EXPECT_EQ(cellsOf(frame, 1, 0, 12), " Daily Plan ");

  // The header area is 5 rows of 64 cells. " Daily Plan" and " 08:04 Walk" are 11 characters each,
  // and 11 + 53 = 64.
  const Screen expected = {std::string(64, ' '),
                           " Daily Plan" + std::string(53, ' '),
                           " 08:04 Walk" + std::string(53, ' '),
                           std::string(64, ' '),
                           std::string(64, ' ')};
  EXPECT_EQ(c.screen(), expected);
  EXPECT_EQ(c.output().find('\n'), std::string::npos) << "no report line";

  // One reading for the start before the first minute is drawn, then five
  // waits, each until a whole second after it: 1000 readings each with a
  // clock that steps by one, so that no reading moves a minute later.
  EXPECT_EQ(c.clockAtFlush, (std::vector<int>{1, 1001, 2001, 3001, 4001}));
  // The last wait opens at 4001 and ends at 5001, so the last minute stays up for its full length
  // although no other minute follows.
  EXPECT_EQ(c.clockReadings, 1 + 5 * 1000);
}

TEST_F(PlaybackTest, StartEqualToEndDrawsTheHeaderOnlyAndDoesNotWait) {
  load(day("08:00", "08:00", {"08:00 Breakfast"}));
  RecordingConsole& c = screen();
  play();

  EXPECT_EQ(c.row(1), " Daily Plan");
  EXPECT_EQ(c.row(2), "       waiting");
  EXPECT_TRUE(c.frames().empty());
  // The end is compared before anything else is done for a minute, so not even the reading for the
  // start is taken.
  EXPECT_EQ(c.clockReadings, 0);
}

struct ClockRun {
  const char* label;
  const char* start;
  const char* end;
  std::vector<std::string> clocks;
};

TEST_F(PlaybackTest, ClockRunsFromStartToTheMinuteBeforeEnd) {
  // The end is found by reaching exactly its hour and minute. Minute 75 goes on to 76 and 77
  // because the wrap happens only on 60, and the hour goes from 23 to 24. In "0/" the slash is the
  // character just below '0', so the value is 0 * 10 - 1 = -1; from minute -1 the clock steps to 0
  // and stops at 1.
  const ClockRun runs[] = {
      {"hour change", "09:58", "10:01", {"09:58", "09:59", "10:00"}},
      {"hour never wraps", "23:59", "24:02", {"23:59", "24:00", "24:01"}},
      {"leading zeros", "00:08", "00:11", {"00:08", "00:09", "00:10"}},
      {"minute wraps only at exactly 60", "08:75", "08:77", {"08:75", "08:76"}},
      // "0/" stands for -1: negative values get no leading zero.
      {"negative values", "0/:0/", "0/:01", {"-1:-1", "-1:00"}},
  };
  for (const ClockRun& run : runs) {
    SCOPED_TRACE(run.label);
    // Each run gets a script and a mode of its own, so no grouping from an earlier run is left in
    // them.
    jtqScript fresh;
    jtqMode freshMode;
    ASSERT_NO_FATAL_FAILURE(loadScript(fresh, freshMode, day(run.start, run.end, {})));

    RecordingConsole c;
    jtqScheduleHeader h;
    playSchedule(fresh, freshMode, h);
    std::vector<std::string> shown;
    for (const Screen& frame : c.frames()) shown.push_back(clockOf(frame));
    EXPECT_EQ(shown, run.clocks);
  }
}

TEST_F(PlaybackTest, ClockDrawsLeadingZerosOnlyFromZeroToNine) {
  // With no alignment in the mode a minute writes the clock and nothing else, so the output added
  // by one call is exactly the drawn clock.
  load("#mode standard notes #cat Daily Plan 08:00 08:00 waiting #cend", {Category});
  struct {
    std::int32_t hour, minute;
    const char* drawn;
  } const cases[] = {
      {8, 5, "08:05"}, {0, 0, "00:00"},    {9, 9, "09:09"},     {10, 10, "10:10"},
      {24, 0, "24:00"}, {100, 7, "100:07"}, {-1, -5, "-1:-5"},  {-10, 0, "-10:00"},
  };
  RecordingConsole& c = screen();
  for (const auto& t : cases) {
    SCOPED_TRACE(t.drawn);
    // The output keeps growing over the cases; only what comes after this position belongs to the
    // current one.
    const std::size_t before = c.output().size();
    drawMinute(script, mode, t.hour, t.minute);
    EXPECT_EQ(c.output().substr(before), t.drawn);
  }
}

TEST_F(PlaybackTest, ShowsAnEntryWrittenWithAnotherSeparator) {
  load(day("08:29", "08:32", {"08h30 Tea"}));
  play();
  // The character between hour and minute is not looked at, so "08h30" matches 08:30. Nothing is
  // written for the entry at 08:31, and "Tea" is simply still there from the minute before.
  EXPECT_EQ(entries(), (std::vector<std::string>{"waiting", "Tea", "Tea"}));
}

// A time text needs five characters to match. "08" and "08:0" do not count as 08:00, so the
// opening text is still up in the first frame, and being too short causes no report.
TEST_F(PlaybackTest, EntriesWithTimeTextsTooShortNeverMatch) {
  load(day("08:00", "08:02", {"08 Early", "0 Zero", "08:0 Almost", "08:01 Late"}));
  RecordingConsole& c = screen();
  play();
  EXPECT_EQ(entries(), (std::vector<std::string>{"waiting", "Late"}));
  EXPECT_EQ(c.output().find('\n'), std::string::npos);
}

TEST_F(PlaybackTest, TwoEntriesAtOneTimeAreWrittenInOrderAndTheLaterStays) {
  load(day("08:00", "08:02", {"08:01 Breakfast-in-bed", "08:01 Tea"}));
  RecordingConsole& c = screen();
  play();

  const std::string wipe(38, ' ');
  // Each matching entry writes its own wipe first. "Breakfast-in-bed" takes 16 cells, well within
  // the 38 blanks, so nothing of it is left behind "Tea".
  EXPECT_NE(c.output().find(wipe + "Breakfast-in-bed" + wipe + "Tea"), std::string::npos);
  EXPECT_EQ(c.row(2), " 08:01 Tea");
}

TEST_F(PlaybackTest, AShorterTextLeavesTheOldCharactersFromColumn45) {
  const std::string longText(50, 'L');  // columns 7 to 56
  load(day("08:00", "08:03", {"08:01 " + longText, "08:02 Short"}));
  RecordingConsole& c = screen();
  play();

  ASSERT_EQ(c.frames().size(), 3u);
  EXPECT_EQ(entryOf(c.frames()[1]), longText);
  EXPECT_EQ(c.cellsAt(2, 7, 38), "Short" + std::string(33, ' '));
  // The wipe ends at column 44 and the long text at column 56, so 56 - 44 = 12 of its characters
  // survive.
  EXPECT_EQ(c.cellsAt(2, 45, 12), std::string(12, 'L'));
  EXPECT_EQ(c.cellsAt(2, 57, 7), std::string(7, ' '));
}

// In "#cat 08:01 #cend" the closing word is item 2, the place of the text. It lies within the
// entry's count, so it is shown like a text and nothing is reported.
TEST_F(PlaybackTest, AnEntryWithoutTextShowsItsClosingWord) {
  load(day("08:00", "08:02", {"08:01"}));
  play();
  EXPECT_EQ(entries(), (std::vector<std::string>{"waiting", "#cend"}));
}

TEST_F(PlaybackTest, AnEntryHoldingOnlyItsClosingWordReportsItsMissingText) {
  // "#cat #cend" is an entry whose time text is "#cend", hour -79 and
  // minute 672: a start of "#c?nd" reaches it, and its text, item 2, is
  // missing. The report starts at column 7, over the clock's last digit.
  load(day("#cXnd", "#cXne", {"#cend"}));
  // Digits are taken as the distance from '0'. '#' is -13 and 'c' is 51, so the hour is -130 + 51
  // = -79; 'n' is 62 and 'd' is 52, so the minute is 620 + 52 = 672. The end text has 'e', 53, in
  // the last place and gives 673, so exactly one minute is drawn.
  RecordingConsole& c = screen();
  play();

  ASSERT_EQ(c.frames().size(), 1u);
  // The clock "-79:672" fills columns 1 to 7, so its final 2 is overwritten. The report ends in a
  // line break, which puts the "null" given for the missing text at the start of row 3.
  EXPECT_EQ(c.row(2), " -79:67queried index is too high : 20");
  EXPECT_EQ(c.row(3), "null");
  // The address was good up to the entry and only the item was missing, so the flag goes up on the
  // entry and not on the script.
  EXPECT_TRUE(script.alignments[0].categories[0].status.raised);
  EXPECT_FALSE(script.status.raised);
}

TEST_F(PlaybackTest, ACategoryAtModeIndexOneReportsForEveryEntryEveryMinute) {
  load("#mode standard odd"
       " #cat Daily Plan 08:00 08:03 waiting #cend"
       " #cat notes #cend"
       " #align plan #cat 08:00 Breakfast #cend #cat 08:01 Walk #cend #aend",
       {Category, Category, Alignment});
  RecordingConsole& c = screen();
  play();

  const std::string report = "call too specific : 83\n";
  // Three minutes, 08:00 to 08:02, times the two entries of the alignment. Entries are looked up
  // through mode index 1, which is a category here, so neither their times nor their texts are
  // ever reached.
  EXPECT_EQ(occurrences(c.output(), report), 3 * 2);
  EXPECT_EQ(c.output().find("Breakfast"), std::string::npos);
  EXPECT_EQ(c.output().find("Walk"), std::string::npos);
  EXPECT_TRUE(script.status.raised);

  // Each minute the lines start where the clock left the cursor.
  ASSERT_EQ(c.frames().size(), 3u);
  const std::string lines[] = {" 08:00call too specific : 83", " 08:01call too specific : 83",
                               " 08:02call too specific : 83"};
  // The first report follows the clock on row 2, 6 + 22 = 28 cells, and its line break puts the
  // second at the start of row 3. The next minute draws over the same rows, so the lines do not
  // run down the screen.
  for (std::size_t i = 0; i < 3; ++i) {
    const Screen& frame = c.frames()[i];
    EXPECT_EQ(cellsOf(frame, 2, 0, 28), lines[i]);
    EXPECT_EQ(cellsOf(frame, 3, 0, 22), "call too specific : 83");
  }
}

struct ShortHeaderTime {
  const char* label;
  const char* start;
  const char* end;
};

TEST_F(PlaybackTest, AStartOrEndTextTooShortRunsNoClock) {
  const ShortHeaderTime cases[] = {
      {"short start", "8:00", "08:05"},
      {"short end", "08:00", "8:05"},
      {"both short", "null", "null"},
  };
  for (const ShortHeaderTime& t : cases) {
    SCOPED_TRACE(t.label);
    jtqScript fresh;
    jtqMode freshMode;
    ASSERT_NO_FATAL_FAILURE(loadScript(fresh, freshMode, day(t.start, t.end, {"08:00 Breakfast"})));

    RecordingConsole c;
    jtqScheduleHeader h;
    playSchedule(fresh, freshMode, h);
    EXPECT_EQ(c.row(1), " Daily Plan");
    EXPECT_EQ(c.row(2), "       waiting");
    EXPECT_TRUE(c.frames().empty());
    EXPECT_EQ(c.clockReadings, 0);
  }
}

// Item 3 of this header is "#cend", which has five characters and so passes as a start time. It is
// the missing end, read as the four characters "null", that keeps the clock from running.
TEST_F(PlaybackTest, AHeaderWithoutEndTimeDrawsItsHeaderAndReturns) {
  // Items 4 and 5 are missing: the end time and the opening text are "null".
  load("#mode standard day #cat Daily Plan #cend #align plan #cat 08:00 Tea #cend #aend");
  RecordingConsole& c = screen();
  play();

  // One report is for the end time and one for the opening text.
  EXPECT_EQ(occurrences(c.output(), "queried index is too high : 20\n"), 2);
  EXPECT_EQ(c.row(1), " Daily Plan");
  // The opening text's report starts at its place; "null" follows below.
  EXPECT_EQ(c.row(2), "       queried index is too high : 20");
  EXPECT_EQ(c.row(3), "null");
  EXPECT_TRUE(c.frames().empty());
  EXPECT_EQ(c.clockReadings, 0);
  EXPECT_EQ(c.output().find("Tea"), std::string::npos);
}

TEST_F(PlaybackTest, AModeWithoutAlignmentRunsTheClockWithNoEntries) {
  load("#mode standard notes #cat Daily Plan 08:00 08:02 waiting #cend", {Category});
  RecordingConsole& c = screen();
  play();

  EXPECT_EQ(clocks(), (std::vector<std::string>{"08:00", "08:01"}));
  EXPECT_EQ(entries(), (std::vector<std::string>{"waiting", "waiting"}));
  // The mode has no grouping at index 1, and asking for an entry there would report. Silence here
  // means that no entry is asked for at all.
  EXPECT_EQ(c.output().find('\n'), std::string::npos);
  EXPECT_FALSE(script.status.raised);
}

// The two halves guard against the wrong count from both sides. With three entries in the first
// alignment and one in the second, the first's count would run past the end; with one and two, it
// would miss Second-b.
TEST_F(PlaybackTest, EntriesComeFromTheAlignmentAtModeIndexOneAndStayWithinIt) {
  // With an alignment at index 0 the entries are the second alignment's;
  // its count, not the first's, bounds the entries tested.
  load("#mode standard two"
       " #align first #cat 08:00 First-a #cend #cat 08:00 First-b #cend #cat 08:00 First-c #cend #aend"
       " #align second #cat 08:00 Second-a #cend #aend",
       {Alignment, Alignment});
  RecordingConsole& c = screen();
  drawMinute(script, mode, 8, 0);
  EXPECT_EQ(c.row(2), " 08:00 Second-a");
  EXPECT_EQ(c.output().find("First"), std::string::npos);
  EXPECT_EQ(c.output().find('\n'), std::string::npos);

  jtqScript longer;
  jtqMode longerMode;
  ASSERT_NO_FATAL_FAILURE(loadScript(longer, longerMode,
      "#mode standard two"
      " #align first #cat 09:00 First-a #cend #aend"
      " #align second #cat 08:00 Second-a #cend #cat 08:00 Second-b #cend #aend",
                                     {Alignment, Alignment}));
  drawMinute(longer, longerMode, 8, 0);
  // Both entries of the second alignment match 08:00, and the later one stays. The same console is
  // drawn on again, so this also replaces the Second-a of the first half.
  EXPECT_EQ(c.row(2), " 08:00 Second-b");
}

TEST_F(PlaybackTest, BlanksTheHeaderAreaCellByCellBeforeDrawing) {
  load(day("08:00", "08:00", {}));
  RecordingConsole& c = screen();
  // Six rows of 70 cells are filled, one row and six columns more than the header area, so that
  // blanking too far would show.
  for (int row = 0; row < 6; ++row) {
    setCursor(row, 0);
    writeOutput(std::string(70, 'x'));
  }
  // Both marks are taken after the filling, so its moves and characters stay out of the counts
  // below.
  const int movesBefore = c.cursorMoves();
  const std::size_t outputBefore = c.output().size();
  play();

  EXPECT_EQ(c.output().substr(outputBefore, 320), std::string(320, ' '));
  EXPECT_EQ(c.output().substr(outputBefore + 320), "Daily Planwaiting");
  // 5 * 64 = 320 cells are blanked with a cursor move before each. The other two moves place the
  // title line and the opening text.
  EXPECT_EQ(c.cursorMoves() - movesBefore, 320 + 2);

  const std::string rest(6, 'x');  // columns 64 to 69
  EXPECT_EQ(c.screen()[0], std::string(64, ' ') + rest);
  EXPECT_EQ(c.screen()[1], " Daily Plan" + std::string(53, ' ') + rest);
  EXPECT_EQ(c.screen()[2], "       waiting" + std::string(50, ' ') + rest);
  EXPECT_EQ(c.screen()[3], std::string(64, ' ') + rest);
  EXPECT_EQ(c.screen()[4], std::string(64, ' ') + rest);
  EXPECT_EQ(c.screen()[5], std::string(70, 'x'));
}

struct EntryQueryCase {
  const char* label;
  std::vector<std::int32_t> kinds;
  std::int32_t itemIndex;
  std::string report;
  bool scriptRaised;
  bool entryRaised;
};

// Where the flag goes depends on which part of the address is bad: a wrong grouping marks the
// script, a wrong item marks the entry. The result is "null" in each case, so a caller can tell a
// failure from a real text only by the flag or the report.
TEST(QueryEntryItem, ReportsEachBadAddressAndGivesNull) {
  const EntryQueryCase cases[] = {
      {"no grouping at index 1", {Category}, 1, "queried mode object is too high : 24\n", true, false},
      {"category at index 1", {Category, Category}, 1, "call too specific : 83\n", true, false},
      {"corrupt kind at index 1", {Category, 7}, 1, "corrupt data grouping value : 23\n", true, false},
      {"item past the entry", {Category, Alignment}, 3, "queried index is too high : 20\n", false, true},
  };
  for (const EntryQueryCase& t : cases) {
    SCOPED_TRACE(t.label);
    jtqScript script;
    script.alignments.resize(1);
    script.alignments[0].count = 1;
    script.alignments[0].categories.resize(1);
    jtqCategory& entry = script.alignments[0].categories[0];
    const std::vector<std::string> words{"#cat", "08:00", "Tea", "#cend"};
    entry.items = jtqWordSpan(words.data(), words.size());
    // The entry's count sets the limit, not the length of the span. Index 3 has a word behind it,
    // but a count of 3 allows only 0 to 2.
    entry.count = 3;  // "#cend" lies past the count on purpose
    jtqMode mode;
    mode.kinds = t.kinds;
    mode.kindCount = static_cast<std::int32_t>(t.kinds.size());

    jtqCapturedConsole c;
    EXPECT_EQ(queryEntryItem(script, mode, 0, t.itemIndex), "null");
    EXPECT_EQ(c.output(), t.report);
    EXPECT_EQ(static_cast<bool>(script.status.raised), t.scriptRaised);
    EXPECT_EQ(static_cast<bool>(entry.status.raised), t.entryRaised);
  }
}

TEST(QueryEntryItem, GivesACopyOfTheItem) {
  jtqScript script;
  script.alignments.resize(1);
  script.alignments[0].count = 2;
  script.alignments[0].categories.resize(2);
  const std::vector<std::string> words{"#cat", "08:03", "Walk", "#cend"};
  // Only the second entry has words; the first stays empty, so a query that ignored the entry
  // index would report instead of giving "08:03".
  script.alignments[0].categories[1].items = jtqWordSpan(words.data(), words.size());
  script.alignments[0].categories[1].count = 4;
  jtqMode mode;
  mode.kinds = {Category, Alignment};
  mode.kindCount = 2;

  jtqCapturedConsole c;
  EXPECT_EQ(queryEntryItem(script, mode, 1, 1), "08:03");
  EXPECT_EQ(queryEntryItem(script, mode, 1, 2), "Walk");
  // Here the count is 4, so index 3 is in range and the closing word comes back like any other
  // item.
  EXPECT_EQ(queryEntryItem(script, mode, 1, 3), "#cend");
  EXPECT_EQ(c.output(), "");
}

}  // namespace
