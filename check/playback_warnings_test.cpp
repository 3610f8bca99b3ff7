#include "check/playback_warnings.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "check/check_load_view.h"
#include "check/check_record.h"
#include "check/finding_table.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "playback/playback.h"
#include "script/load_pipeline.h"
#include "script/script.h"
#include "text/text_source.h"

namespace {

const jtqTextSource kModeSource =
    jtqTextSource::memory("#modedef day\ncat align\n", "standard.jtq");

// A script loaded from `text` in memory, released when this ends.
class LoadedText {
 public:
  explicit LoadedText(const std::string& text) {
    script.reports = &reports;
    mode.reports = &reports;
    script.source = jtqTextSource::memory(text, "s.jtq");
    loaded = tryLoadScript(script, mode, kModeSource);
  }
  ~LoadedText() { releaseLoad(script, mode); }
  LoadedText(const LoadedText&) = delete;
  LoadedText& operator=(const LoadedText&) = delete;

  jtqReportList reports;
  jtqScript script;
  jtqMode mode;
  bool loaded = false;
};

// A script of the header of `day` from 08:00 to 08:30 and one alignment of
// `entries`, each "time text".
std::string scheduleOf(const std::vector<std::string>& entries) {
  std::string text = "#mode standard day\n#cat Plan Day 08:00 08:30 waiting #cend\n#align plan\n";
  for (const std::string& entry : entries) text += "#cat " + entry + " #cend\n";
  return text + "#aend\n";
}

// A script of `entries` random entries under one of a few headers: times of
// a day, some never shown or no times at all, texts of one word or several,
// some with an "#aend" before a "#cat", some empty, and now and then words
// after the schedule.
std::string randomScript(std::mt19937& next, int entries) {
  const auto pick = [&](const std::vector<std::string>& among) -> const std::string& {
    return among[next() % among.size()];
  };
  const std::vector<std::string> headers = {
      "#cat Plan Day 00:00 23:59 waiting #cend", "#cat Plan Day 08:00 08:30 waiting #cend",
      "#cat Plan Day 08:00 07:00 #cend",         "#cat Plan Day 08:70 08:90 wait here #cend",
      "#cat Plan Day 08:00 08:00 waiting #cend", "#cat Plan Day 8 08:00 waiting #cend",
  };
  const std::vector<std::string> times = {"08:00", "08:01", "08:15", "08:29", "08:75",
                                          "23:59", "07:59", "8:01",  "0a:1b", "12:00"};
  const std::vector<std::string> texts = {"Tea", "Lunch", "Walk fast", "a b c", "#aend #cat x"};
  std::string text = "#mode standard day\n" + pick(headers) + "\n#align plan\n";
  for (int k = 0; k < entries; ++k) {
    if (next() % 10 == 0) {
      text += "#cat " + pick(times) + " #cend\n";
    } else {
      text += "#cat " + pick(times) + " " + pick(texts) + " #cend\n";
    }
  }
  return text + "#aend\n" + (next() % 4 == 0 ? "left over\n" : "");
}

// A whole finding as a line to compare, and a compact one.
std::string line(const jtqPendingFinding& f) {
  std::string text = std::string(findingRow(f.id).code) + " @" + std::to_string(f.at.word) + " " +
                     f.message;
  for (const jtqPendingNote& note : f.notes) {
    text += " | @" + std::to_string(note.at.word) + " " + note.text;
  }
  return text;
}
std::string line(const jtqPendingCompact& f) {
  return std::string(findingRow(f.id).code) + " @" + std::to_string(f.words.word) + " " +
         std::to_string(f.words.other);
}

// The warnings told from a few entries are those of the whole look, hidden
// entries and wide texts left out, but for the other entries' own: the
// header's, the schedule's and the ignored words' all the same, and of the
// entries in the range the same warnings, in the same order.
TEST(PlaybackWarnings, TheWarningsOfAFewEntriesAreThoseOfTheWholeLookAtThem) {
  std::mt19937 next(5);
  std::size_t entryWarnings = 0;
  for (int round = 0; round < 60; ++round) {
    const std::string text = randomScript(next, 1 + static_cast<int>(next() % 40));
    SCOPED_TRACE(text);
    LoadedText loaded(text);
    ASSERT_TRUE(loaded.loaded);
    const jtqLoadView load{loaded.script, loaded.mode};
    jtqFindingSet ignored;
    ignored.add(jtqFindingId::HiddenEntry);
    ignored.add(jtqFindingId::WideText);
    jtqPendingFindings whole;
    findPlaybackWarnings(load, whole, ignored);
    const std::vector<jtqCategory>& entries = loaded.script.alignments.front().categories;
    const std::size_t count = entries.size();
    for (const auto& [first, last] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, count}, {0, 1}, {count / 2, count / 2 + 3}, {count - 1, count + 5}, {2, 2}}) {
      SCOPED_TRACE("entries " + std::to_string(first) + " to " + std::to_string(last));
      // Where the entries in the range lie, and whether a warning is one of
      // an entry outside it.
      const std::int64_t from = first < count ? entries[first].firstWord : 0;
      const std::int64_t to = std::min(last, count) > first
                                  ? entries[std::min(last, count) - 1].firstWord +
                                        entries[std::min(last, count) - 1].count
                                  : from;
      const std::int64_t begin = entries.front().firstWord;
      const std::int64_t end = entries.back().firstWord + entries.back().count;
      const auto elsewhere = [&](std::int64_t at) {
        return at >= begin && at < end && (at < from || at >= to);
      };
      std::vector<std::string> expected;
      for (const jtqPendingFinding& f : whole.whole) {
        if (!elsewhere(f.at.word)) expected.push_back(line(f));
      }
      std::vector<std::string> expectedCompact;
      for (const jtqPendingCompact& f : whole.compact) {
        if (!elsewhere(f.words.word)) expectedCompact.push_back(line(f));
      }
      jtqPendingFindings few;
      findPlaybackWarningsOf(load, first, last, few, jtqFindingSet());
      std::vector<std::string> got;
      for (const jtqPendingFinding& f : few.whole) got.push_back(line(f));
      std::vector<std::string> gotCompact;
      for (const jtqPendingCompact& f : few.compact) gotCompact.push_back(line(f));
      EXPECT_EQ(got, expected);
      EXPECT_EQ(gotCompact, expectedCompact);
      if (first == 0 && last == count) entryWarnings += whole.whole.size();
    }
  }
  EXPECT_GT(entryWarnings, 60u);
}

// A text too wide for the blanks that playback writes before each entry is
// named with its width, whatever that width, when a shorter text follows:
// texts of any width measured as they are, one column past another, those
// of widths around 2^16 as well.
TEST(PlaybackWarnings, AWideTextIsComparedWithTheNextAtItsFullWidth) {
  struct Case {
    const char* what;
    std::vector<std::size_t> widths;  // of the texts, written in turn
    std::vector<std::string> expected;  // "word width" of each wide text named
  };
  const Case cases[] = {
      {"a wide text, then a narrow one", {40, 3}, {"14 40"}},
      {"a wide text, then a wider one", {40, 41}, {}},
      {"far wider texts, one column apart", {70001, 70000}, {"14 70001"}},
      {"far wider texts, the wider second", {70000, 70001}, {}},
      {"around 2^16, one column apart", {65536, 65535, 65534, 65535}, {"14 65536", "18 65535"}},
      {"a far wider text, then a narrow one", {100000, 39, 38}, {"14 100000", "18 39"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> entries;
    for (std::size_t k = 0; k < c.widths.size(); ++k) {
      entries.push_back("08:0" + std::to_string(k + 1) + " " + std::string(c.widths[k], 'w'));
    }
    LoadedText loaded(scheduleOf(entries));
    ASSERT_TRUE(loaded.loaded);
    jtqPendingFindings found;
    findPlaybackWarnings(jtqLoadView{loaded.script, loaded.mode}, found);
    std::vector<std::string> got;
    for (const jtqPendingFinding& f : found.whole) {
      if (f.id != jtqFindingId::WideText) continue;
      const std::size_t at = f.message.find("\" is ");
      ASSERT_NE(at, std::string::npos) << f.message.substr(0, 80);
      const std::size_t from = at + 5;
      got.push_back(std::to_string(f.at.word) + " " +
                    f.message.substr(from, f.message.find(' ', from) - from));
    }
    EXPECT_EQ(got, c.expected);
  }
}

// Hidden entries are found in the order of writing and given in file order,
// each after the warnings found before it in the order of writing: the wide
// texts written before it, of whatever entry, and none written after it.
TEST(PlaybackWarnings, AHiddenEntryComesAfterTheWideTextsWrittenBeforeIt) {
  const std::string wide(40, 'w');
  struct Case {
    const char* what;
    std::vector<std::string> entries;  // time and text
    std::vector<std::string> expected;  // "code word after" of the compact ones
    std::size_t wideTexts;
  };
  const Case cases[] = {
      {"no wide text", {"08:02 A", "08:01 B", "08:02 C", "08:01 D"},
       {"hidden-entry 14 0", "hidden-entry 18 0"}, 0},
      {"a wide text written first, later in the file",
       {"08:03 A", "08:05 B", "08:03 C", "08:05 D", "08:01 " + wide, "08:02 E"},
       {"hidden-entry 14 1", "hidden-entry 18 1"}, 1},
      {"a wide text between the two minutes",
       {"08:05 A", "08:01 B", "08:05 C", "08:01 D", "08:03 " + wide, "08:04 E"},
       {"hidden-entry 14 1", "hidden-entry 18 0"}, 1},
      {"a wide text hidden itself, then another",
       {"08:01 " + wide, "08:01 E", "08:02 " + wide, "08:03 F", "08:03 G"},
       {"hidden-entry 14 0", "hidden-entry 26 2"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedText loaded(scheduleOf(c.entries));
    ASSERT_TRUE(loaded.loaded);
    jtqPendingFindings found;
    findPlaybackWarnings(jtqLoadView{loaded.script, loaded.mode}, found);
    std::vector<std::string> got;
    for (const jtqPendingCompact& f : found.compact) {
      got.push_back(std::string(findingRow(f.id).code) + " " + std::to_string(f.words.word) + " " +
                    std::to_string(f.after));
    }
    EXPECT_EQ(got, c.expected);
    std::size_t wideTexts = 0;
    for (const jtqPendingFinding& f : found.whole) wideTexts += f.id == jtqFindingId::WideText;
    EXPECT_EQ(wideTexts, c.wideTexts);
  }
}

}  // namespace
