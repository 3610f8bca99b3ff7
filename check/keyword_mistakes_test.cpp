#include "check/keyword_mistakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "check/check_record.h"
#include "check/finding_table.h"
#include "check/playback_warnings.h"
#include "errors/exception.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "repair/script_repair.h"
#include "repair/word_copy.h"
#include "script/load_pipeline.h"
#include "script/script.h"
#include "text/text_source.h"

namespace {

const jtqTextSource kModeSource = jtqTextSource::memory("#modedef day\ncat align\n", "standard.jtq");

// A load of the run's way that reports to its own list.
struct Load {
  jtqReportList reports;
  jtqScript script;
  jtqMode mode;
  bool refused = false;

  Load() {
    script.reports = &reports;
    mode.reports = &reports;
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;
  ~Load() { releaseLoad(script, mode); }

  // The load of `text`, with room for `spare` more words.
  void of(const std::string& text, std::size_t spare) {
    script.source = jtqTextSource::memory(text, "s.jtq");
    try {
      loadScript(script, mode, kModeSource, spare);
    } catch (const jtqException&) {
      refused = true;
    }
  }
  // The load of `words`, from the header on.
  void ofWords(std::vector<std::string> words) {
    script.tokens = std::move(words);
    script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
    try {
      runLoadPipeline(script, mode, kModeSource);
    } catch (const jtqException&) {
      refused = true;
    }
  }
};

// The warnings of `load`, whole, as the check finds them.
std::vector<jtqPendingFinding> wholeWarnings(const Load& load) {
  jtqPendingFindings found;
  findPlaybackWarnings(jtqLoadView{load.script, load.mode}, found);
  return std::move(found.whole);
}

// What the keyword mistakes come to, made the plain way: each trial a new
// load of a copy of the words with its repairs and those kept before it,
// the warnings of the last that loaded looked for in full.
std::vector<jtqPendingFinding> byCopies(const Load& load, std::vector<jtqPendingFinding> warnings,
                                        std::size_t most) {
  const jtqLoadView view{load.script, load.mode};
  const std::vector<std::vector<jtqRepair>> typos = findKeywordTypos(view);
  std::vector<jtqRepair> kept;
  std::unique_ptr<Load> repaired;
  jtqWordCopy repairedCopy(std::vector<std::string>{});
  for (std::size_t t = 0; t < typos.size() && t < kMaxTypoTrials; ++t) {
    if (kept.size() + typos[t].size() > most) break;
    std::vector<jtqRepair> trial = kept;
    trial.insert(trial.end(), typos[t].begin(), typos[t].end());
    jtqWordCopy copy(std::vector<std::string>(load.script.tokens));
    for (auto repair = trial.rbegin(); repair != trial.rend(); ++repair) applyRepair(*repair, copy);
    auto attempt = std::make_unique<Load>();
    attempt->ofWords(copy.lend());
    if (attempt->refused) continue;
    kept = std::move(trial);
    repaired = std::move(attempt);
    repairedCopy = std::move(copy);
  }
  std::vector<jtqPendingFinding> mistakes;
  if (kept.empty()) return warnings;
  std::vector<jtqPendingFinding> after = wholeWarnings(*repaired);
  for (jtqPendingFinding& warning : after) {
    if (warning.at.inModeSource || warning.at.word < 0) continue;
    if (warning.at.word >= static_cast<std::int64_t>(repairedCopy.size())) continue;
    warning.at.word = repairedCopy.origin(static_cast<std::size_t>(warning.at.word)).word;
  }
  for (const jtqRepair& repair : kept) mistakes.push_back(keywordMistakeFinding(view, repair));
  foldConsequences(mistakes, warnings, after);
  for (jtqPendingFinding& mistake : mistakes) warnings.push_back(std::move(mistake));
  return warnings;
}

// A finding as a line to compare: its code, word, text and notes.
std::vector<std::string> lines(const std::vector<jtqPendingFinding>& findings) {
  std::vector<std::string> out;
  for (const jtqPendingFinding& f : findings) {
    std::string line = std::string(findingRow(f.id).code) + " @" + std::to_string(f.at.word) +
                       "+" + std::to_string(f.at.offset) + " " + f.message;
    for (const jtqPendingNote& note : f.notes) {
      line += " | @" + std::to_string(note.at.word) + " " + note.text;
    }
    for (const jtqPendingNote& edit : f.fix) {
      line += " | fix @" + std::to_string(edit.at.word) + "+" + std::to_string(edit.at.offset) +
              " " + edit.text;
    }
    out.push_back(line);
  }
  return out;
}

std::string day(const std::string& header, const std::string& entries) {
  return header + " standard day\n#cat Plan Day 08:00 08:05 waiting #cend\n#align plan\n" +
         entries + "#aend\n";
}

struct Case {
  const char* what;
  std::string text;
  std::size_t errors;  // the errors of the mistakes kept
};

// Trials made in the load's own words find what loads of copies find, in
// every order of kept and failed trials, with and without room in the
// word array for the words that splits insert, and leave the words as
// they were.
TEST(KeywordMistakes, TrialsInPlaceFindWhatLoadsOfCopiesFind) {
  const std::vector<Case> cases = {
      {"none", day("#mode", "#cat 08:01 Walk #cend\n"), 0},
      {"header misspelt", day("#mdoe", "#cat 08:01 Walk fast #cend\n"), 1},
      {"header glued, which cannot load",
       day("x#mode", "#cat 08:01 Walk #cedn #CAT 08:02 Run #cend\n"), 2},
      {"the alignment's last #cat", day("#mode", "#cat 08:01 Walk #cend\n#cta 08:03 Run #cend\n"),
       1},
      {"the last #cat glued to its time",
       day("#mode", "#cat 08:01 Walk #cend\n#cat08:03 Run #cend\n"), 1},
      {"the last #cat, whose repair runs past the #aend",
       day("#mode", "#cat 08:01 Walk #cend\n#cta 08:03 Run\n"), 0},
      {"a break misspelt", day("#mode", "#cat 08:01 Walk #cedn #Cat 08:02 Run #cend\n"), 2},
      {"a break glued, then one misspelt, then the last #cat",
       day("#mode",
           "#cat 08:01 Walk #cend#cat 08:02 Run #cend\n#cat 08:03 Tea #cedn #CAT 08:04 Gym "
           "#cend\n#cta 08:05 Eat #cend\n"),
       4},
      {"a break kept, then the last #cat that cannot load",
       day("#mode", "#cat 08:01 Walk #cend#cat 08:02 Run #cend\n#cta 08:03 Tea\n"), 1},
      {"two breaks glued in one entry",
       day("#mode", "#cat 08:01 Walk #cend#cat 08:02 Run #cend#cat 08:03 Tea #cend\n"), 2},
  };
  for (const Case& c : cases) {
    for (const std::size_t spare : {std::size_t{0}, std::size_t{64}}) {
      SCOPED_TRACE(std::string(c.what) + ", room for " + std::to_string(spare) + " words");
      Load load;
      load.of(c.text, spare);
      ASSERT_FALSE(load.refused);
      const std::vector<std::string> words = load.script.tokens;
      const std::vector<jtqPendingFinding> warnings = wholeWarnings(load);
      const std::vector<std::string> expected = lines(byCopies(load, warnings, 50));

      std::vector<jtqPendingFinding> pending = warnings;
      addKeywordMistakes(load.script, load.mode, kModeSource, 50, pending, 0);
      EXPECT_EQ(lines(pending), expected);
      std::size_t errors = 0;
      for (const jtqPendingFinding& f : pending) {
        errors += findingRow(f.id).level == jtqFindingLevel::Error ? 1 : 0;
      }
      EXPECT_EQ(errors, c.errors);
      EXPECT_EQ(load.script.tokens, words);
      EXPECT_EQ(load.script.tokenCount, static_cast<std::int32_t>(words.size()));
      EXPECT_TRUE(load.reports.lines.empty());
    }
  }
}

// At most `most` mistakes are kept, each with all its repairs or none.
TEST(KeywordMistakes, TrialsStopAtTheMostErrorsAsked) {
  const std::string text = day("#mode",
                               "#cat 08:01 Walk #cedn #Cat 08:02 Run #cend\n"
                               "#cat 08:03 Tea #cend#cat 08:04 Gym #cend\n");
  for (const std::size_t most : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
    SCOPED_TRACE("most " + std::to_string(most));
    Load load;
    load.of(text, 0);
    ASSERT_FALSE(load.refused);
    const std::vector<jtqPendingFinding> warnings = wholeWarnings(load);
    const std::vector<std::string> expected = lines(byCopies(load, warnings, most));
    std::vector<jtqPendingFinding> pending = warnings;
    addKeywordMistakes(load.script, load.mode, kModeSource, most, pending, 0);
    EXPECT_EQ(lines(pending), expected);
  }
}

}  // namespace
