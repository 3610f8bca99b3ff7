// The forecast of a playback against the playback itself: on a captured
// console with a fake clock, playSchedule must draw, minute by minute,
// exactly the clock and the entry texts that forecastPlayback foretold.
#include "playback/playback_forecast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "mode/mode.h"
#include "playback/playback.h"
#include "playback/playback_clock.h"
#include "script/script.h"
#include "tests/support/captured_console.h"

namespace {

// A day with the given header times and entries (each "time text").
std::string day(const std::string& start, const std::string& end,
                const std::vector<std::string>& entries) {
  // The order of the words fixes the item numbers: counting "#cat" as 0, the header's start is
  // item 3 and its end item 4, while an entry's time is item 1 and its text item 2.
  std::string words = "#mode standard day #cat Daily Plan " + start + " " + end +
                      " waiting #cend #align plan";
  for (const std::string& entry : entries) words += " #cat " + entry + " #cend";
  return words + " #aend";
}

// Loads `words` as a script of a category and an alignment, through the
// real header read and grouping build.
void loadScript(jtqScript& script, jtqMode& mode, const std::string& words) {
  std::istringstream in(words);
  for (std::string word; in >> word;) script.tokens.push_back(word);
  script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
  // A failed ASSERT leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop the test as well.
  ASSERT_EQ(script.readHeader(mode), 0);
  // Index 0 becomes the header category and index 1 the alignment that holds the entries;
  // kindCount must match the length of kinds.
  mode.kinds = {Category, Alignment};
  mode.kindCount = 2;
  ASSERT_EQ(script.buildGroupings(mode), 0);
}

// A captured console that notes every text written at row 2, column 7 (the
// blanks that wipe the area left out) with the minute it was written in,
// counted by the waits before it; it stops a playback with an exception
// after `minutesAllowed` waits.
class WritingConsole : public jtqCapturedConsole {
 public:
  struct Writing {
    std::size_t minute;
    std::string text;
  };

  void moveCursor(int row, int column) override {
    // A cursor move ends the text begun before it, and must do so before a new start is noted. The
    // blanks that wipe the entry area and the text that follows both start at column 7, so the
    // blanks close as a writing of their own and are dropped.
    endWriting();
    if (row == 2 && column == 7) writingFrom = output().size();
    jtqCapturedConsole::moveCursor(row, column);
  }
  void flush() override {
    // The writing is closed before waits goes up, so a text drawn in the first minute is noted
    // with 0, the same number as its step in the forecast.
    endWriting();
    jtqCapturedConsole::flush();
    ++waits;
  }
  int readClock() override {
    // The flush that opens a wait has already raised waits, so with 60 allowed the exception comes
    // in the 61st wait, after steps 0 to 60 have been drawn.
    if (waits > minutesAllowed) throw std::runtime_error("playback stopped by the test");
    return jtqCapturedConsole::readClock();
  }
  void endWriting() {
    if (!writingFrom) return;
    const std::string text = output().substr(*writingFrom);
    // Resetting the start makes a second call do nothing, so the move, the flush and the test may
    // all call this for the same text.
    writingFrom.reset();
    if (text.find_first_not_of(' ') != std::string::npos) writings.push_back({waits, text});
  }

  std::vector<Writing> writings;
  std::size_t minutesAllowed = 0;

 private:
  std::optional<std::size_t> writingFrom;
  std::size_t waits = 0;
};

TEST(PlaybackForecastTest, PlaybackDrawsMinuteByMinuteWhatTheForecastSays) {
  struct Case {
    const char* what;
    std::string script;
    bool ends;
  };
  // Late at 08:04 falls on the end minute, which stops playback before it is drawn, so it is not
  // written; Tea and Toast share step 2, and "08h03" counts as 08:03, step 3.
  const Case cases[] = {
      {"the daily plan", day("08:00", "08:05", {"08:01 Breakfast", "08:03 Walk"}), true},
      {"entries of one minute, before the start, at the end, another separator",
       day("08:00", "08:04", {"08:02 Tea", "08:02 Toast", "07:59 Early", "08:04 Late", "08h03 Sep"}),
       true},
      {"the hour never wraps", day("23:58", "24:02", {"23:59 A", "24:00 B", "24:01 C", "00:00 D"}),
       true},
      {"a start past 59 never wraps", day("08:75", "08:78", {"08:76 X", "09:00 Y", "08:77 Z"}), true},
      {"start equal to end", day("08:00", "08:00", {"08:00 A"}), true},
      {"times too short", day("08:00", "08:03", {"8:01 A", "08:0 B", "08:02 C"}), true},
      {"a clock without end", day("08:00", "07:00", {"08:01 A", "08:40 B", "07:30 C"}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    jtqScript script;
    jtqMode mode;
    ASSERT_NO_FATAL_FAILURE(loadScript(script, mode, c.script));
    const jtqPlaybackForecast forecast = forecastPlayback(script, mode);
    EXPECT_EQ(forecast.ends, c.ends);

    WritingConsole console;
    // Only the case without end uses this up; its entry at 08:40 is step 40, well inside the
    // limit.
    console.minutesAllowed = 60;
    jtqScheduleHeader header;
    bool stopped = false;
    try {
      playSchedule(script, mode, header);
    } catch (const std::runtime_error&) {
      stopped = true;
    }
    // With start equal to end nothing moves the cursor or flushes after the opening text, so that
    // writing is still open here and would be missing from the list.
    console.endWriting();
    EXPECT_EQ(stopped, !c.ends);

    // The clock of each minute drawn.
    const std::vector<jtqCapturedConsole::Screen>& frames = console.frames();
    // The expected clock is stepped once per frame drawn, so after the loop it stands one minute
    // past the last frame, which for a clock that ends must be the end time itself.
    std::int32_t hour = forecast.start.hour;
    std::int32_t minute = forecast.start.minute;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      EXPECT_EQ(cellsOf(frames[k], 2, 1, 5), clockText(hour, minute)) << "minute " << k;
      advanceClock(hour, minute);
    }
    if (c.ends) {
      EXPECT_EQ(clockText(hour, minute), clockText(forecast.end.hour, forecast.end.minute));
    }

    // The opening text, then each entry's text in the minute foretold.
    std::vector<std::string> expected{"waiting"};
    std::vector<std::size_t> minutes{0};
    for (const jtqPlaybackForecast::Showing& showing : forecast.shown) {
      // The forecast lists showings in step order, so the first one beyond the frames drawn means
      // the rest are beyond them too.
      if (static_cast<std::size_t>(showing.step) >= frames.size()) break;
      expected.push_back(script.alignments[0].categories[showing.entry].items[2]);
      minutes.push_back(static_cast<std::size_t>(showing.step));
    }
    std::vector<std::string> written;
    std::vector<std::size_t> writtenAt;
    for (const WritingConsole::Writing& writing : console.writings) {
      written.push_back(writing.text);
      writtenAt.push_back(writing.minute);
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(writtenAt, minutes);
    // Each entry is foretold as written or not, and where.
    for (std::size_t i = 0; i < forecast.shownAs.size(); ++i) {
      const std::int64_t k = forecast.shownAs[i];
      if (k >= 0) {
        EXPECT_EQ(forecast.shown[static_cast<std::size_t>(k)].entry, i);
      }
    }
  }
}

// What every minute of a clock from `forecast.start` to its end shows, by
// the rule that playback tests each entry with, every entry every minute:
// the forecast's list as it must be.
std::vector<jtqPlaybackForecast::Showing> shownMinuteByMinute(const jtqScript& script,
                                                              const jtqMode& mode,
                                                              const jtqPlaybackForecast& forecast) {
  const jtqScheduleEntries entries(script, mode);
  std::vector<jtqPlaybackForecast::Showing> shown;
  std::int32_t hour = forecast.start.hour;
  std::int32_t minute = forecast.start.minute;
  for (std::int32_t step = 0; hour != forecast.end.hour || minute != forecast.end.minute; ++step) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries.shows(i, hour, minute)) {
        shown.push_back({static_cast<std::uint32_t>(i), hour, minute, step});
      }
    }
    advanceClock(hour, minute);
  }
  return shown;
}

// Entries at times read from any characters, in any order and many of one
// minute: whatever their hours and minutes, the forecast lists every entry
// that a minute shows, in the minute's order, and no other.
TEST(PlaybackForecastTest, ForetellsWhatEachMinuteShowsAtTimesOfAnyCharacters) {
  struct Case {
    const char* what;
    const char* start;
    const char* end;
    std::string hourCharacters;  // of the entries' times
    std::string minuteCharacters;
  };
  const Case cases[] = {
      {"a day's times, many of one minute", "00:00", "23:00", "012", "0123456"},
      {"pairs of digits and the characters around them", "00:/0", "10:00", "/01:", "/0123456:"},
      {"pairs from the lowest to the highest", "\x80\x80:\x80\x80", "\x7f\x7f:00",
       std::string("\x80\x7f/:09A") + "\x81", std::string("\x80/:0129") + "\x81"},
  };
  for (const Case& c : cases) {
    // The same entries for every run: a fixed generator, its raw numbers.
    std::mt19937 next(21);
    std::vector<std::string> entries;
    for (int k = 0; k < 400; ++k) {
      std::string time = "00:00";
      for (const std::size_t at : {0, 1, 3, 4}) {
        const std::string& characters = at < 2 ? c.hourCharacters : c.minuteCharacters;
        time[at] = characters[next() % characters.size()];
      }
      entries.push_back(time + " E" + std::to_string(k));
    }
    jtqScript script;
    jtqMode mode;
    ASSERT_NO_FATAL_FAILURE(loadScript(script, mode, day(c.start, c.end, entries)));
    const jtqPlaybackForecast forecast = forecastPlayback(script, mode);
    ASSERT_TRUE(forecast.ends) << c.what;
    const std::vector<jtqPlaybackForecast::Showing> expected =
        shownMinuteByMinute(script, mode, forecast);
    ASSERT_EQ(forecast.shown.size(), expected.size()) << c.what;
    EXPECT_GT(expected.size(), 10u) << c.what;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const jtqPlaybackForecast::Showing& got = forecast.shown[k];
      const jtqPlaybackForecast::Showing& want = expected[k];
      EXPECT_EQ(std::vector<std::int64_t>({got.entry, got.hour, got.minute, got.step}),
                std::vector<std::int64_t>({want.entry, want.hour, want.minute, want.step}))
          << c.what << ", showing " << k;
    }
    // Asked without its list, the forecast says the same of every entry.
    const jtqPlaybackForecast unlisted = forecastPlayback(script, mode, false);
    EXPECT_TRUE(unlisted.shown.empty()) << c.what;
    EXPECT_EQ(unlisted.shownAs, forecast.shownAs) << c.what;
    EXPECT_EQ(unlisted.ends, forecast.ends) << c.what;
  }
}

// Where an entry at hour:minute is foretold, for a clock from `start` that
// never ends.
TEST(PlaybackForecastTest, FindsTheMinuteOfEachEntry) {
  struct Case {
    const char* what;
    const char* start;
    const char* entry;
    std::optional<std::int64_t> step;
  };
  // The next hour is reached by way of 60: 08:58, 08:59, 09:00 is 2 steps, and 08:30 to 10:15 is
  // 30 + 60 + 15 = 105. From 08:75 the minute just grows, so 08:80 is 5 steps away and 09:00 is
  // never met.
  const Case cases[] = {
      {"the start itself", "08:00", "08:00", 0},
      {"later in the start's hour", "08:00", "08:59", 59},
      {"the next hour wraps at 60", "08:58", "09:00", 2},
      {"hours later", "08:30", "10:15", 30 + 60 + 15},
      {"before the start", "08:30", "08:29", std::nullopt},
      {"an earlier hour", "08:30", "07:45", std::nullopt},
      {"a minute the clock never shows", "08:30", "09:60", std::nullopt},
      {"a start past 59 never wraps", "08:75", "08:80", 5},
      {"nor reaches the next hour", "08:75", "09:00", std::nullopt},
  };
  for (const Case& c : cases) {
    jtqScript script;
    jtqMode mode;
    // An end of 00:00 lies before all the starts in the table, so the clock never meets it and the
    // forecast stops only once nothing more can match.
    ASSERT_NO_FATAL_FAILURE(
        loadScript(script, mode, day(c.start, "00:00", {std::string(c.entry) + " A"})));
    const jtqPlaybackForecast forecast = forecastPlayback(script, mode);
    EXPECT_FALSE(forecast.ends) << c.what;
    ASSERT_EQ(forecast.shownAs.size(), 1u) << c.what;
    if (c.step) {
      ASSERT_EQ(forecast.shown.size(), 1u) << c.what;
      EXPECT_EQ(forecast.shown[0].step, *c.step) << c.what;
      EXPECT_EQ(clockText(forecast.shown[0].hour, forecast.shown[0].minute),
                std::string(c.entry)) << c.what;
    } else {
      EXPECT_EQ(forecast.shownAs[0], -1) << c.what;
      EXPECT_TRUE(forecast.shown.empty()) << c.what;
    }
  }
}

TEST(PlaybackForecastTest, SaysWhereTheClockRunsAndStops) {
  struct Case {
    const char* what;
    const char* start;
    const char* end;
    bool timesKnown, runs, ends;
    const char* span;
    std::vector<std::string> entries;
    std::vector<std::int64_t> shownAs;
  };
  // Entry B at 08:05 is not shown because the end is tested before the entries of that minute.
  // With the end at 09:60 the clock goes from 09:59 to 10:00 and passes it, and 30:00 is reached
  // after 22 * 60 = 1320 steps, since the hour does not wrap.
  const Case cases[] = {
      {"up to its end", "08:00", "08:05", true, true, true, "the clock runs from 08:00 until 08:05",
       {"08:04 A", "08:05 B"}, {0, -1}},
      {"an end before the start", "08:00", "07:00", true, true, false,
       "the clock runs from 08:00 without end", {"30:00 A"}, {0}},
      {"an end minute the clock skips", "08:00", "09:60", true, true, false,
       "the clock runs from 08:00 without end", {"10:00 A"}, {0}},
      {"start equal to end", "08:00", "08:00", true, false, true,
       "the clock runs from 08:00 until 08:00", {"08:00 A"}, {-1}},
      {"a start without time", "8:00", "08:05", false, false, false, nullptr, {"08:01 A"}, {-1}},
  };
  for (const Case& c : cases) {
    jtqScript script;
    jtqMode mode;
    ASSERT_NO_FATAL_FAILURE(loadScript(script, mode, day(c.start, c.end, c.entries)));
    const jtqPlaybackForecast forecast = forecastPlayback(script, mode);
    EXPECT_EQ(forecast.timesKnown, c.timesKnown) << c.what;
    EXPECT_EQ(forecast.clockRuns(), c.runs) << c.what;
    EXPECT_EQ(forecast.ends, c.ends) << c.what;
    if (c.span != nullptr) {
      EXPECT_EQ(forecast.span(), c.span) << c.what;
    }
    EXPECT_EQ(forecast.shownAs, c.shownAs) << c.what;
  }
}

}  // namespace

// The forecast of a few entries says of each what the whole forecast says,
// whether it is written, and the same of the clock, whatever the range, the
// header's times and the entries' times around those entries: an entry is
// written for its own time and the clock alone.
TEST(PlaybackForecastTest, ForetellsAFewEntriesAsTheWholeForecastDoes) {
  struct Case {
    const char* what;
    const char* start;
    const char* end;
  };
  const Case cases[] = {
      {"a day", "00:00", "23:59"},
      {"an hour", "08:00", "09:00"},
      {"a clock without end", "08:00", "07:00"},
      {"an end past 59, never reached", "08:00", "08:75"},
      {"a start past 59, whose hour stays", "08:70", "08:90"},
      {"a start past 59 without end", "08:70", "09:10"},
      {"a clock that never runs", "08:00", "08:00"},
      {"no time", "08", "09:00"},
  };
  // Pairs of every kind: a day's digits, past 59, and other characters.
  const std::string hours = "0128/:";
  const std::string minutes = "0125679/:";
  for (const Case& c : cases) {
    std::mt19937 next(7);
    std::vector<std::string> entries;
    for (int k = 0; k < 120; ++k) {
      std::string time = "00:00";
      for (const std::size_t at : {0, 1, 3, 4}) {
        const std::string& characters = at < 2 ? hours : minutes;
        time[at] = characters[next() % characters.size()];
      }
      // Many in the start's hour, so that every clock that runs writes some.
      if (k % 2 == 0) time.replace(0, 2, std::string(c.start).substr(0, 2));
      if (k % 17 == 0) time = "8:0";  // no time
      entries.push_back(time + " E" + std::to_string(k));
    }
    jtqScript script;
    jtqMode mode;
    ASSERT_NO_FATAL_FAILURE(loadScript(script, mode, day(c.start, c.end, entries)));
    const jtqPlaybackForecast whole = forecastPlayback(script, mode, false);
    std::size_t written = 0;
    for (const std::int64_t k : whole.shownAs) written += k >= 0 ? 1 : 0;
    if (whole.clockRuns()) {
      EXPECT_GT(written, 3u) << c.what;
    }
    std::vector<std::pair<std::size_t, std::size_t>> ranges = {{0, 120}, {0, 0}, {119, 500},
                                                               {200, 300}, {30, 10}};
    for (std::size_t k = 0; k < 120; ++k) ranges.push_back({k, k + 1 + next() % 5});
    for (const auto& [first, last] : ranges) {
      SCOPED_TRACE(std::string(c.what) + ", entries " + std::to_string(first) + " to " +
                   std::to_string(last));
      const jtqPlaybackForecast few = forecastEntries(script, mode, first, last);
      EXPECT_TRUE(few.shown.empty());
      EXPECT_EQ(few.timesKnown, whole.timesKnown);
      EXPECT_EQ(few.ends, whole.ends);
      EXPECT_EQ(few.span(), whole.span());
      const std::size_t from = std::min<std::size_t>(first, 120);
      const std::size_t to = std::min<std::size_t>(std::max(first, last), 120);
      EXPECT_EQ(few.firstEntry, from);
      ASSERT_EQ(few.shownAs.size(), to - from);
      for (std::size_t i = from; i < to; ++i) {
        EXPECT_EQ(few.shownAs[i - from] >= 0, whole.shownAs[i] >= 0) << "entry " << i;
      }
    }
  }
}

// The list of the entries written, asked for, is the list `shown` without
// its steps: the same entries in the same order, each with the key of the
// minute it is written at; asked for alone, it says the same, and then the
// entries are not numbered (`shownAs` is left empty); unasked it is never
// made. Times of a day and times read from any characters, so
// that the entries are put in order in one count and in two.
TEST(PlaybackForecastTest, ListsTheEntriesWrittenAsTheListOfShowingsDoes) {
  struct Case {
    const char* what;
    const char* start;
    const char* end;
    std::string hourCharacters;
    std::string minuteCharacters;
  };
  const Case cases[] = {
      {"a day's times, many of one minute", "00:00", "23:00", "012", "0123456"},
      {"a clock without end", "08:00", "07:00", "0189", "0123456789"},
      {"pairs from the lowest to the highest", "\x80\x80:\x80\x80", "\x7f\x7f:00",
       std::string("\x80\x7f/:09A") + "\x81", std::string("\x80/:0129") + "\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 next(3);
    std::vector<std::string> entries;
    for (int k = 0; k < 300; ++k) {
      std::string time = "00:00";
      for (const std::size_t at : {0, 1, 3, 4}) {
        const std::string& characters = at < 2 ? c.hourCharacters : c.minuteCharacters;
        time[at] = characters[next() % characters.size()];
      }
      if (k % 23 == 0) time = "8:0";  // no time
      entries.push_back(time + " E" + std::to_string(k));
    }
    jtqScript script;
    jtqMode mode;
    ASSERT_NO_FATAL_FAILURE(loadScript(script, mode, day(c.start, c.end, entries)));
    const jtqPlaybackForecast both = forecastPlayback(script, mode, true, true);
    ASSERT_GT(both.shown.size(), 10u);
    ASSERT_EQ(both.written.size(), both.shown.size());
    for (std::size_t k = 0; k < both.shown.size(); ++k) {
      const jtqPlaybackForecast::Showing& showing = both.shown[k];
      const jtqPlaybackForecast::Written& written = both.written[k];
      EXPECT_EQ(std::vector<std::int64_t>({written.entry, jtqPlaybackForecast::hourOf(written.key),
                                           jtqPlaybackForecast::minuteOf(written.key)}),
                std::vector<std::int64_t>({showing.entry, showing.hour, showing.minute}))
          << "showing " << k;
      EXPECT_EQ(written.key, jtqPlaybackForecast::keyOf(showing.hour, showing.minute));
    }
    const jtqPlaybackForecast alone = forecastPlayback(script, mode, false, true);
    EXPECT_TRUE(alone.shown.empty());
    EXPECT_TRUE(alone.shownAs.empty());
    EXPECT_EQ(alone.ends, both.ends);
    ASSERT_EQ(alone.written.size(), both.written.size());
    for (std::size_t k = 0; k < alone.written.size(); ++k) {
      EXPECT_EQ(alone.written[k].entry, both.written[k].entry) << "showing " << k;
      EXPECT_EQ(alone.written[k].key, both.written[k].key) << "showing " << k;
    }
    EXPECT_TRUE(forecastPlayback(script, mode).written.empty());
  }
}
