#include "check/keyword_mistakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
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
  void of(const std::string& text, std::size_t spare,
          const jtqTextSource& modeSource = kModeSource) {
    script.source = jtqTextSource::memory(text, "s.jtq");
    try {
      loadScript(script, mode, modeSource, spare);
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

// The words of a script as a case of the scan writes them, "!" before the
// first word of each mistake that the scan names and "+" before each
// further word of it: the script without the marks, and the mistakes as
// the scan would give them by their words, "[12 13] [40]".
struct MarkedScript {
  std::string text;
  std::string mistakes;
};
MarkedScript marked(const std::string& words) {
  MarkedScript script;
  std::istringstream in(words);
  std::int64_t at = 0;
  for (std::string word; in >> word; ++at) {
    if (word[0] == '!' || word[0] == '+') {
      script.mistakes += word[0] == '!' ? (script.mistakes.empty() ? "[" : "] [") : " ";
      script.mistakes += std::to_string(at);
      word.erase(0, 1);
    }
    script.text += word + "\n";
  }
  if (!script.mistakes.empty()) script.mistakes += "]";
  return script;
}
std::string mistakesOf(const std::vector<std::vector<jtqRepair>>& typos) {
  std::string out;
  for (const std::vector<jtqRepair>& typo : typos) {
    out += out.empty() ? "[" : " [";
    for (const jtqRepair& repair : typo) {
      out += (&repair == &typo.front() ? "" : " ") + std::to_string(repair.word);
    }
    out += "]";
  }
  return out;
}

// `count` entries of one word each, from 09:00 on.
std::string entries(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "#cat 09:" + std::to_string(10 + i % 50) + " Tea #cend ";
  return text;
}

// The scan names each "#cend" written amiss where an entry's text or the
// words after it hold one, wherever the entry lies among many and in
// whichever alignment, and nothing at an entry's opening words, its
// "#cend", or a word plainly no keyword.
TEST(KeywordMistakes, TheScanNamesTheKeywordsWrittenAmissInEntries) {
  const jtqTextSource twoAlignments =
      jtqTextSource::memory("#modedef day\ncat align align\n", "standard.jtq");
  const std::string header = "#mode standard day #cat Plan Day 08:00 08:05 waiting #cend ";
  struct Case {
    const char* what;
    std::string words;
  } cases[] = {
      {"none", "#align a #cat 08:01 Walk fast #cend #aend #align b " + entries(3) + "#aend"},
      {"a break at the entry's text",
       "#align a #cat 08:01 !#cedn +#Cat 08:02 Run #cend #aend #align b #aend"},
      {"a break after the text, glued, and one in the next entry",
       "#align a #cat 08:01 Walk !Run#cend +#cta 08:02 Tea #cend "
       "#cat 08:03 Gym !#cend#cat 08:04 Eat #cend #aend #align b #aend"},
      {"two breaks in one entry",
       "#align a #cat 08:01 Walk !#CEND +#Cat 08:02 Run !#cedn +#cta 08:03 Tea #cend #aend "
       "#align b #aend"},
      {"no break at the entry's time, nor at its name's keyword in another case",
       "#align a #cat #cedn #Cat 08:02 Run #cend #aend #align b #aend"},
      {"a glued break as the last word before the #cend",
       "#align a #cat 08:01 Walk !#cend#cat #cend #aend #align b #aend"},
      {"a #cend written amiss as the last word before the #cend begins nothing",
       "#align a #cat 08:01 Walk #cedn #cend #cat 08:02 Walk Run#cend #cend #aend "
       "#align b #aend"},
      {"far apart, in both alignments, and the last #cat of the last",
       "#align a " + entries(1) + "#cat 08:01 Walk !#cedn +#Cat 08:02 #cend " +
           "#cat 08:03 Walk !#cnd +#cta 08:04 #cend " + entries(37) +
           "#cat 08:05 Walk !#Cend +#CAT 08:06 #cend #aend #align b " + entries(300) +
           "#cat 08:07 Walk Run Tea !#cend#cat #cend " + entries(2) +
           "!#cta 08:08 Run #cend #aend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MarkedScript script = marked(header + c.words);
    Load load;
    load.of(script.text, 0, twoAlignments);
    ASSERT_FALSE(load.refused);
    EXPECT_EQ(mistakesOf(findKeywordTypos(jtqLoadView{load.script, load.mode})), script.mistakes);
  }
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

// A script of `entries` random entries: times of a day, some never shown
// or not times at all, texts of one word or several, some holding an
// "#aend" before a "#cat" or a keyword written amiss, and now and then an
// entry broken by a "#cend" and a "#cat" written amiss, glued or apart.
std::string randomScript(std::mt19937& next, int entries) {
  const auto pick = [&](const std::vector<std::string>& among) -> const std::string& {
    return among[next() % among.size()];
  };
  const std::vector<std::string> headers = {
      "#mode standard day\n#cat Plan Day 00:00 23:59 waiting #cend\n",
      "#mode standard day\n#cat Plan Day 08:00 08:30 waiting #cend\n",
      "#mode standard day\n#cat Plan Day 08:00 07:00 #cend\n",
      "#mode standard day\n#cat Plan Day 08:70 08:90 wait here #cend\n",
      "#mode standard day\n#cat Plan Day 08:00 08:00 waiting #cend\n",
  };
  const std::vector<std::string> times = {"08:00", "08:01", "08:01", "08:15", "08:29", "08:75",
                                          "23:59", "07:59", "8:01",  "0a:1b", "08:30", "12:00"};
  const std::vector<std::string> texts = {"Tea",    "Lunch",     "Walk fast", "a b c",
                                          "#cedn",  "#aend #cat", "Run#cend",  "Caf\xc3\xa9",
                                          "#CEND x"};
  const std::vector<std::string> breaks = {"#cend#cat", "#cedn #Cat", "Run#cend #cta",
                                           "#CEND #cat", "#cnd #CAT", "#Cend#cat"};
  std::string text = pick(headers) + "#align plan\n";
  for (int k = 0; k < entries; ++k) {
    const std::string entryText = next() % 2 == 0 ? pick(texts) : "E" + std::to_string(k);
    const unsigned kind = next() % 20;
    if (kind < 3) {
      text += "#cat " + pick(times) + " " + entryText + " " + pick(breaks) + " " + pick(times) +
              " " + pick(texts) + " #cend\n";
    } else if (kind == 3) {
      text += "#cat " + pick(times) + " #cend\n";
    } else {
      text += "#cat " + pick(times) + " " + entryText + " #cend\n";
    }
  }
  if (next() % 8 == 0) text += "#cta " + pick(times) + " Late #cend\n";
  return text + "#aend\n";
}

// Trials made in place and the warnings of the repaired load told from
// the first load's where no mistake reaches find what loads of copies
// find, looked at in full, in many random scripts.
TEST(KeywordMistakes, TrialsInPlaceFindWhatLoadsOfCopiesFindInRandomScripts) {
  std::mt19937 next(2027);
  std::size_t withMistakes = 0;
  for (int round = 0; round < 400; ++round) {
    const std::string text = randomScript(next, 1 + static_cast<int>(next() % 30));
    SCOPED_TRACE(text);
    Load load;
    load.of(text, 64);
    if (load.refused) continue;
    const std::vector<jtqPendingFinding> warnings = wholeWarnings(load);
    const std::vector<std::string> expected = lines(byCopies(load, warnings, 50));
    std::vector<jtqPendingFinding> pending = warnings;
    addKeywordMistakes(load.script, load.mode, kModeSource, 50, pending, 0);
    ASSERT_EQ(lines(pending), expected);
    withMistakes += pending.size() > warnings.size() ? 1 : 0;
  }
  EXPECT_GT(withMistakes, 100u);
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
