/*
 * Runs followPlayback on small scripts written to a temporary working directory and compares what
 * it returns: the full wording of each story, the word range of an entry, and what is left when
 * the load is refused. The scripts name the mode "day", which kModeSource defines as a category
 * followed by an alignment, so the first "#cat" is the header with the clock's start and end, and
 * the entries stand inside "#align".
 */
#include "lsp/playback_timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/captured_console.h"
#include "tests/support/temp_dir.h"

namespace {

struct TimelineCase {
  const char* name;
  std::string script;                // after "#mode standard day"
  std::vector<std::string> stories;  // each entry's, in script order
};

const char kModeSource[] = "#modedef day cat align\n";

TEST(PlaybackTimeline, SaysWhenEachEntryIsShownAndUntilWhen) {
  // The expected texts follow from the header's two times. With 08:59 to 09:01 the clock shows
  // 08:59 and 09:00 but stops on reaching 09:01, so an entry at the end time is never shown.
  // "07:4C" counts as a time because its characters are taken by their distance from '0': 'C' is
  // 19, and 4 * 10 + 19 gives minute 59. In the last case "#cend" stands where the text would, so
  // it is shown as the text.
  const std::vector<TimelineCase> cases = {
      {"replaced in turn, the last until the end",
       "#cat T S 08:00 08:05 w #cend #align p #cat 08:01 A #cend #cat 08:03 B #cend #aend",
       {"entry \"A\": shown at 08:01, replaced at 08:03 by \"B\"",
        "entry \"B\": shown at 08:03, until the clock stops at 08:05"}},
      {"in the same minute the later entry wins, whatever their order in the script",
       "#cat T S 08:00 08:05 w #cend #align p #cat 08:02 C #cend #cat 08:01 A #cend "
       "#cat 08:01 B #cend #aend",
       {"entry \"C\": shown at 08:02, until the clock stops at 08:05",
        "entry \"A\": never seen: shown at 08:01 and replaced in the same minute by \"B\"",
        "entry \"B\": shown at 08:01, replaced at 08:02 by \"C\""}},
      {"across the hour, and the end minute never drawn",
       "#cat T S 08:59 09:01 w #cend #align p #cat 09:00 A #cend #cat 09:01 B #cend #aend",
       {"entry \"A\": shown at 09:00, until the clock stops at 09:01",
        "entry \"B\": never shown: the clock runs from 08:59 until 09:01 and never shows 09:01"}},
      {"a time that is no time, and one read byte by byte",
       "#cat T S 07:55 08:05 w #cend #align p #cat 7:57 A #cend #cat 07:4C B #cend #aend",
       {"entry \"A\": never shown: its time \"7:57\" holds no time (hh:mm)",
        "entry \"B\": shown at 07:59, until the clock stops at 08:05"}},
      {"a clock that never ends",
       "#cat T S 08:00 07:00 w #cend #align p #cat 08:30 A #cend #aend",
       {"entry \"A\": shown at 08:30, until the run is stopped (the clock never reaches 07:00)"}},
      {"no clock when the end equals the start",
       "#cat T S 08:00 08:00 w #cend #align p #cat 08:00 A #cend #aend",
       {"entry \"A\": never shown: the end time equals the start time, so no clock runs"}},
      {"no clock when a header time holds none",
       "#cat T S 8:00 08:05 w #cend #align p #cat 08:01 A #cend #aend",
       {"entry \"A\": never shown: the header's start or end time holds no time, so no clock runs"}},
      {"an entry without text shows its closing word",
       "#cat T S 08:00 08:05 w #cend #align p #cat 08:01 #cend #aend",
       {"entry \"#cend\": shown at 08:01, until the clock stops at 08:05"}},
  };
  for (const TimelineCase& c : cases) {
    // A new directory for each case, made the working directory, so that the bare name
    // "standard.jtq" below finds this case's mode source.
    jtqTempWorkingDir cwd;
    cwd.write("standard.jtq", kModeSource);
    const std::string script = cwd.write("s.jtq", "#mode standard day\n" + c.script);
    const jtqPlaybackTimeline timeline = followPlayback(jtqTextSource::file(script), jtqTextSource::file("standard.jtq"));
    EXPECT_TRUE(timeline.loaded) << c.name;
    EXPECT_EQ(timeline.kinds, (std::vector<std::string>{"cat", "align"})) << c.name;
    std::vector<std::string> stories;
    for (const jtqEntryStory& entry : timeline.entries) stories.push_back(entry.text);
    // Compares the whole list, so a missing, extra or misplaced entry fails too; the case name
    // tells which row it was.
    EXPECT_EQ(stories, c.stories) << c.name;
  }
}

TEST(PlaybackTimeline, KnowsTheWordsOfEachEntry) {
  jtqTempWorkingDir cwd;
  cwd.write("standard.jtq", kModeSource);
  // Words count from 0 over the whole script: "#mode" is 0, the header runs from "#cat" at 3 to
  // "#cend" at 9, "#align p" takes 10 and 11, and the entry's four words are 12 to 15.
  const std::string script = cwd.write(
      "s.jtq", "#mode standard day #cat T S 08:00 08:05 w #cend #align p #cat 08:01 A #cend #aend");
  const jtqPlaybackTimeline timeline = followPlayback(jtqTextSource::file(script), jtqTextSource::file("standard.jtq"));
  // Stops the test here on a wrong size, since the next lines index the first entry.
  ASSERT_EQ(timeline.entries.size(), 1u);
  EXPECT_EQ(timeline.entries[0].firstWord, 12);
  EXPECT_EQ(timeline.entries[0].lastWord, 15);
}

TEST(PlaybackTimeline, ARefusedScriptPlaysNothing) {
  // Set up before the load, so that anything the load prints would be caught.
  jtqCapturedConsole console;
  jtqTempWorkingDir cwd;
  cwd.write("standard.jtq", kModeSource);
  // The header's "#cat" has no "#cend", which makes the load refuse the script.
  const std::string script =
      cwd.write("s.jtq", "#mode standard day #cat T S 08:00 08:05 w #align p #aend");
  const jtqPlaybackTimeline timeline = followPlayback(jtqTextSource::file(script), jtqTextSource::file("standard.jtq"));
  EXPECT_FALSE(timeline.loaded);
  EXPECT_EQ(console.output(), "") << "the load's report lines reach no console";
  EXPECT_TRUE(timeline.entries.empty());
  // The kinds come from the mode, which was already read when the script was refused.
  EXPECT_EQ(timeline.kinds, (std::vector<std::string>{"cat", "align"}));
}

}  // namespace
