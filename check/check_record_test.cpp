#include "check/check_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "check/compact_texts.h"

namespace {

TEST(CheckRecordTest, WordsOfTheScript) {
  EXPECT_EQ(scriptWord(7).word, 7);
  EXPECT_FALSE(scriptWord(7).inModeSource);
  EXPECT_EQ(kWholeFile.word, -1);
  const jtqPendingFinding made = finding(jtqFindingId::NoTime, scriptWord(3), "no time");
  EXPECT_EQ(made.id, jtqFindingId::NoTime);
  EXPECT_EQ(made.at.word, 3);
  EXPECT_EQ(made.message, "no time");
  EXPECT_TRUE(made.notes.empty());
  EXPECT_TRUE(made.fix.empty());
}

// A finding's place, and each of its notes', as "code L:C+N | L:C+N".
std::string placesOf(const jtqCheckFinding& finding) {
  const auto at = [](const jtqSourcePlace& place) {
    return std::to_string(place.line) + ":" + std::to_string(place.column) + "+" +
           std::to_string(place.length);
  };
  std::string text = finding.code + " " + at(finding.place);
  for (const jtqCheckNote& note : finding.notes) text += " | " + at(note.place);
  return text;
}

// Many compact findings with their notes' words in no order, and whole
// findings among them, in a text of some thousand words over many lines:
// each finding and each note stands at its own word, as a reader of the
// text finds it.
TEST(CheckRecordTest, EveryFindingAndNoteIsPlacedAtItsWord) {
  constexpr std::int32_t kWords = 5000;
  std::string text;
  std::vector<std::string> places;  // of each word, as "L:C+N"
  auto words = std::make_shared<std::vector<std::string>>();
  std::int64_t line = 1;
  std::int64_t column = 1;
  for (std::int32_t w = 0; w < kWords; ++w) {
    const std::string word = (w % 3 == 0 ? "08:0" : "entry") + std::to_string(w % 7);
    places.push_back(std::to_string(line) + ":" + std::to_string(column) + "+" +
                     std::to_string(word.size()));
    words->push_back(word);
    text += word;
    column += static_cast<std::int64_t>(word.size());
    const std::string gap = w % 5 == 4 ? "\n" : (w % 2 == 0 ? " " : " \t ");
    text += gap;
    if (gap == "\n") {
      ++line;
      column = 1;
    } else {
      column += static_cast<std::int64_t>(gap.size());
    }
  }
  std::vector<std::string> expected;
  // The compact findings in file order, a hidden entry's note at a word
  // far from it, and every fourth of another kind, with no note.
  std::vector<jtqPendingCompact> compact;
  std::uint32_t seed = 12345;
  for (std::int32_t w = 1; w < kWords; w += 2) {
    seed = seed * 1103515245u + 12345u;
    const auto other = static_cast<std::int32_t>(1 + (seed >> 8) % (kWords - 1));
    const bool hidden = w % 8 != 7;
    const jtqFindingId id = hidden ? jtqFindingId::HiddenEntry : jtqFindingId::OddTime;
    compact.push_back({id, jtqFindingWords{w, other, 8, 0}, 0});
    expected.push_back(std::string(findingRow(id).code) + " " + places[static_cast<std::size_t>(w)] +
                       (hidden ? " | " + places[static_cast<std::size_t>(other)] : ""));
  }
  // Whole findings, at words and with notes anywhere.
  std::vector<jtqPendingFinding> pending;
  for (const auto& [at, note] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {4000, 7}, {10, 4999}, {2500, 2500}, {0, 1}}) {
    jtqPendingFinding whole = finding(jtqFindingId::NoTime, scriptWord(at), "no time");
    whole.notes.push_back({scriptWord(note), "here"});
    pending.push_back(whole);
    expected.push_back(std::string(findingRow(jtqFindingId::NoTime).code) + " " +
                       places[static_cast<std::size_t>(at)] + " | " +
                       places[static_cast<std::size_t>(note)]);
  }
  const jtqFindingList list =
      placeFindings(std::move(pending), std::move(compact), words, jtqWordMapping{},
                    jtqTextSource::memory(text), "s.jtq", jtqTextSource(), "");
  std::vector<std::string> got;
  for (const jtqCheckFinding& each : list) got.push_back(placesOf(each));
  std::sort(expected.begin(), expected.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
}

}  // namespace
