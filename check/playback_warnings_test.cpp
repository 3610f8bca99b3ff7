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
#include "errors/exception.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "playback/playback.h"
#include "script/load_pipeline.h"
#include "script/script.h"
#include "text/text_source.h"

namespace {

const jtqTextSource kModeSource =
    jtqTextSource::memory("#modedef day\ncat align\n", "standard.jtq");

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
    jtqReportList reports;
    jtqScript script;
    jtqMode mode;
    script.reports = &reports;
    mode.reports = &reports;
    script.source = jtqTextSource::memory(text, "s.jtq");
    ASSERT_NO_THROW(loadScript(script, mode, kModeSource));
    const jtqLoadView load{script, mode};
    jtqFindingSet ignored;
    ignored.add(jtqFindingId::HiddenEntry);
    ignored.add(jtqFindingId::WideText);
    jtqPendingFindings whole;
    findPlaybackWarnings(load, whole, ignored);
    const std::vector<jtqCategory>& entries = script.alignments.front().categories;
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
    releaseLoad(script, mode);
  }
  EXPECT_GT(entryWarnings, 60u);
}

}  // namespace
