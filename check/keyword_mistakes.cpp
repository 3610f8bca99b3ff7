// Keywords written amiss. A refused load finds its mistake through the
// repair of its refusal; a script that loads was read all the same, with
// the mistaken word taken for something else, and the mistake is found
// here where the load expected a keyword. Which keyword is meant is always
// guessKeyword's to say, and what the mistake costs is what a load of the
// repaired words no longer warns of. That load is the check's own, edited
// in place and taken up again where the repair reaches.
#include "check/keyword_mistakes.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "check/finding_words.h"
#include "check/playback_warnings.h"
#include "errors/exception.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "playback/playback.h"
#include "repair/keyword_guess.h"
#include "script/load_pipeline.h"
#include "script/script.h"

namespace {

using Mistake = jtqRepair::Mistake;

// The header's opening word, which the load reads but never compares.
const std::string kHeaderKeyword = "#mode";

jtqFindingId idOf(Mistake mistake) {
  switch (mistake) {
    case Mistake::GluedKeyword:
      return jtqFindingId::GluedKeyword;
    case Mistake::KeywordCase:
      return jtqFindingId::KeywordCase;
    default:
      return jtqFindingId::MisspelledKeyword;
  }
}

// The repairs of a "#cend" written amiss at item `k` of `entry` and of the
// "#cat" after it, or none when the two are not both there. `closes` and
// `opens` are the keywords that close and open an entry as guessKeyword
// takes them, made once for all the entries rather than once for each.
std::vector<jtqRepair> entryBreak(const jtqScript& script, const jtqCategory& entry,
                                  std::int32_t k, const std::vector<std::string>& closes,
                                  const std::vector<std::string>& opens) {
  const std::string& word = entry.items[static_cast<std::size_t>(k)];
  const std::int64_t at = entry.firstWord + k;
  const jtqKeywordGuess close = guessKeyword(word, closes);
  if (close.kind == jtqKeywordGuess::Kind::None) return {};
  if (close.kind == jtqKeywordGuess::Kind::Glued && close.offset == script.catClose.size()) {
    // "#cend#cat": both in the one word.
    if (word.compare(close.offset, std::string::npos, script.catOpen) != 0) return {};
    return {repairOfGuess(at, close)};
  }
  // The entry's last item is its "#cend", which begins nothing.
  if (k + 2 >= entry.count) return {};
  const jtqKeywordGuess open =
      guessKeyword(entry.items[static_cast<std::size_t>(k) + 1], opens);
  if (open.kind == jtqKeywordGuess::Kind::None) return {};
  return {repairOfGuess(at, close), repairOfGuess(at + 1, open)};
}

// The entry of `entries`, which lie back to back in word order, that holds
// word `at`, searched from entry `from` on, which begins at or before it.
// The steps from `from` double before a binary search, so that a scan in
// word order pays for the entries that it passes between two look-ups only
// in the logarithm of their number.
std::size_t entryHolding(const std::vector<jtqCategory>& entries, std::size_t from,
                         std::int64_t at) {
  std::size_t before = from;  // begins at or before `at`
  std::size_t past = from + 1;  // begins after it, or the end
  for (std::size_t step = 1; past < entries.size() && entries[past].firstWord <= at; step *= 2) {
    before = past;
    past = before + step;
  }
  past = std::min(past, entries.size());
  const auto beginsAfter = [](std::int64_t word, const jtqCategory& entry) {
    return word < entry.firstWord;
  };
  const auto found = std::upper_bound(entries.begin() + static_cast<std::ptrdiff_t>(before) + 1,
                                      entries.begin() + static_cast<std::ptrdiff_t>(past), at,
                                      beginsAfter);
  return static_cast<std::size_t>(found - entries.begin()) - 1;
}

// The header's words: an edit of the link's or the mode's name changes what
// the stages before the build read.
constexpr std::int64_t kHeaderWords = 3;

// No word: nothing for a build to take up again.
constexpr std::int64_t kNoWord = std::numeric_limits<std::int64_t>::max();

// The words of a load as the trials edit them in place, each edit with what
// undoes it. The edits are those of applyRepair, made in the array itself:
// a split inserts the word's second part after it, moving the words after
// it one place on within the array's room; a replacement keeps the word it
// replaced.
class jtqWordEdits {
 public:
  // Makes `repair`, a GluedKeyword, KeywordCase or MisspelledKeyword of
  // word `repair.word` of `words` as they now are. A split needs room in
  // the array for one more word.
  void make(std::vector<std::string>& words, const jtqRepair& repair) {
    const auto at = static_cast<std::size_t>(repair.word);
    if (repair.mistake == Mistake::GluedKeyword) {
      const auto cut = static_cast<std::ptrdiff_t>(at) + 1;
      words.insert(words.begin() + cut, words[at].substr(repair.offset));
      words[at].resize(repair.offset);
      edits.push_back({at, true, std::string()});
    } else {
      edits.push_back({at, false, std::move(words[at])});
      words[at] = repair.keyword;
    }
  }

  // How many edits are made, and how many of them are splits.
  std::size_t size() const { return edits.size(); }
  std::int64_t splits() const {
    return std::count_if(edits.begin(), edits.end(), [](const Edit& edit) { return edit.split; });
  }

  // Undoes the edits after the first `count`, the last first, so that
  // `words` are as they were when those `count` were made.
  void undoTo(std::vector<std::string>& words, std::size_t count) {
    for (; edits.size() > count; edits.pop_back()) {
      Edit& edit = edits.back();
      if (edit.split) {
        words[edit.at] += words[edit.at + 1];
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(edit.at) + 1);
      } else {
        words[edit.at] = std::move(edit.was);
      }
    }
  }

  // The word of the words before any edit that word `at` stands in now:
  // the second part of a split stands in the word that it was cut from.
  // The edits are made in word order, each after those before it.
  std::int64_t wordBefore(std::int64_t at) const {
    std::int64_t moved = 0;
    for (const Edit& edit : edits) {
      if (edit.split && static_cast<std::int64_t>(edit.at) < at) ++moved;
    }
    return at - moved;
  }

 private:
  struct Edit {
    std::size_t at;   // the word edited; a split's second part follows it
    bool split;       // cut in two, else replaced
    std::string was;  // the word replaced
  };
  std::vector<Edit> edits;
};

// A load of its own, for a trial whose edit the stages before the build
// read: its script and mode report to its own list, its words are lent.
struct jtqTrialLoad {
  jtqReportList reports;  // made first, so that it outlives what reports to it
  jtqScript script;
  jtqMode mode;

  jtqTrialLoad() {
    script.reports = &reports;
    mode.reports = &reports;
  }
  jtqTrialLoad(const jtqTrialLoad&) = delete;
  jtqTrialLoad& operator=(const jtqTrialLoad&) = delete;
  ~jtqTrialLoad() { releaseLoad(script, mode); }
};

// Sends the report lines of a load's script and mode to `list` while it
// lives, and back to where they went before.
class jtqReportsAside {
 public:
  jtqReportsAside(jtqScript& script, jtqMode& mode, jtqReportList& list)
      : script(script), mode(mode), scriptReports(script.reports), modeReports(mode.reports) {
    script.reports = &list;
    mode.reports = &list;
  }
  jtqReportsAside(const jtqReportsAside&) = delete;
  jtqReportsAside& operator=(const jtqReportsAside&) = delete;
  ~jtqReportsAside() {
    script.reports = scriptReports;
    mode.reports = modeReports;
  }

 private:
  jtqScript& script;
  jtqMode& mode;
  jtqReportSink* scriptReports;
  jtqReportSink* modeReports;
};

// Takes the build of `script` under `mode` up again from the first reading
// that reached word `changed` of its words (see resumePointAfter); whether
// the load then passes.
bool resumeFrom(jtqScript& script, const jtqMode& mode, std::int64_t changed, bool countKept) {
  script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
  return tryResumeLoadPipeline(script, mode, script.resumePointAfter(mode, changed, countKept));
}

// Every kind of finding but those of `findings` from `first` on.
jtqFindingSet kindsBut(const std::vector<jtqPendingFinding>& findings, std::size_t first) {
  jtqFindingSet had;
  for (std::size_t k = first; k < findings.size(); ++k) had.add(findings[k].id);
  jtqFindingSet others;
  for (std::size_t k = 0; k < kFindingTableSize; ++k) {
    if (!had.has(kFindingTable[k].id)) others.add(kFindingTable[k].id);
  }
  return others;
}

// Whether `a` and `b`, two findings' places in words, are the same word.
bool sameWord(const jtqWordRef& a, const jtqWordRef& b) {
  return a.inModeSource == b.inModeSource && a.word == b.word;
}

// A warning as the notes weigh it: where it stands and its code.
using jtqWarningKey = std::tuple<bool, std::int64_t, jtqFindingId>;
jtqWarningKey keyOf(const jtqPendingFinding& f) {
  return jtqWarningKey{f.at.inModeSource, f.at.word, f.id};
}

// foldConsequences with the warnings of the repaired load given by their
// keys, in any order.
void foldByKeys(std::vector<jtqPendingFinding>& typos, std::vector<jtqPendingFinding>& warnings,
                std::vector<jtqWarningKey> still);

// A schedule entry that a keyword mistake breaks in two, as the load read
// it before any trial: its index among the entries and its words.
struct jtqBrokenEntry {
  std::int64_t index = -1;  // -1: the mistake is no break of a schedule entry
  std::int64_t firstWord = 0;
  std::int64_t count = 0;
};

// The entry of the schedule's `entries` that `typo` breaks, where each of
// its words is one of that entry's from its text on, before its "#cend"
// (as findKeywordTypos finds an entry's break); else none.
jtqBrokenEntry brokenEntry(const std::vector<jtqCategory>& entries,
                           const std::vector<jtqRepair>& typo) {
  if (entries.empty()) return {};
  const std::int64_t at = typo.front().word;
  if (at < entries.front().firstWord || at >= entries.back().firstWord + entries.back().count) {
    return {};
  }
  const std::size_t e = entryHolding(entries, 0, at);
  const jtqCategory& entry = entries[e];
  for (const jtqRepair& repair : typo) {
    const std::int64_t k = repair.word - entry.firstWord;
    if (k < 2 || k + 1 >= entry.count) return {};
  }
  return {static_cast<std::int64_t>(e), entry.firstWord, entry.count};
}

// What the repaired load's warnings may be told from without looking at
// all of its entries: the schedule as the load read it before any trial,
// and the entry that each mistake would break.
struct jtqScheduleBefore {
  std::int32_t record = -1;  // the schedule's alignment, -1: none
  std::int64_t entries = 0;
  std::int64_t firstWord = 0;  // the words of its entries
  std::int64_t endWord = 0;
  std::vector<jtqBrokenEntry> broken;  // by mistake
};

jtqScheduleBefore scheduleBefore(const jtqScript& script, const jtqMode& mode,
                                 const std::vector<std::vector<jtqRepair>>& typos) {
  jtqScheduleBefore before;
  before.record = findSchedule(mode).record;
  if (before.record < 0) return before;
  const std::vector<jtqCategory>& entries =
      script.alignments[static_cast<std::size_t>(before.record)].categories;
  before.entries = static_cast<std::int64_t>(entries.size());
  if (!entries.empty()) {
    before.firstWord = entries.front().firstWord;
    before.endWord = entries.back().firstWord + entries.back().count;
  }
  for (std::size_t t = 0; t < typos.size() && t < kMaxTypoTrials; ++t) {
    before.broken.push_back(brokenEntry(entries, typos[t]));
  }
  return before;
}

// The warnings that an entry draws of its own, from its own words and
// whether playback writes it: those of the kinds a keyword written amiss
// can lead to that are not owed to the texts written around it.
bool ownEntryWarning(jtqFindingId id) {
  return id == jtqFindingId::UnseenEntry || id == jtqFindingId::MultiWordText ||
         id == jtqFindingId::AendForCend;
}

// The keys of the warnings of `load`, the load with the mistakes `keptTypos`
// (their indexes among the mistakes found, in word order; their repairs
// `kept`) repaired in place, of the kinds not in `ignored`, that weigh in
// the notes: each by the word it stands in before the repairs (`edits`).
// When every mistake breaks an entry of the schedule in two, and the
// repaired schedule holds the entries of the one before (`before`) with
// just those entries broken, the entries that no mistake breaks are the
// same records, whose own warnings are those that the first load drew of
// them (`firstWarnings` from `firstWarning` on): only the entries from the
// first broken one to the last one's pieces are looked at again, with the
// header's, the schedule's and the ignored words' warnings. Otherwise, and
// whenever the warnings of wide texts are weighed, the repaired load is
// looked at in full. Appends the keys to `still`.
void repairedWarningKeys(const jtqLoadView& load, const jtqWordEdits& edits,
                         const jtqScheduleBefore& before, const std::vector<std::size_t>& keptTypos,
                         const std::vector<jtqRepair>& kept,
                         const std::vector<jtqPendingFinding>& firstWarnings,
                         std::size_t firstWarning, const jtqFindingSet& ignored,
                         std::vector<jtqWarningKey>& still) {
  // The word that word `at` before the repairs stands in after them.
  const auto image = [&](std::int64_t at) {
    std::int64_t moved = 0;
    for (const jtqRepair& repair : kept) {
      if (repair.mistake == Mistake::GluedKeyword && repair.word < at) ++moved;
    }
    return at + moved;
  };
  bool broken = ignored.has(jtqFindingId::WideText) && before.record >= 0 &&
                findSchedule(load.mode).record == before.record;
  for (const std::size_t t : keptTypos) broken = broken && before.broken[t].index >= 0;
  // The repaired schedule: each broken entry is as many pieces, one more
  // than its mistakes, from its first word to its last, the entries
  // between and around them one for one.
  std::int64_t added = 0;
  if (broken) {
    const std::vector<jtqCategory>& entries =
        load.script.alignments[static_cast<std::size_t>(before.record)].categories;
    for (std::size_t k = 0; k < keptTypos.size() && broken;) {
      const jtqBrokenEntry& entry = before.broken[keptTypos[k]];
      std::size_t mistakes = 0;
      for (; k + mistakes < keptTypos.size() &&
             before.broken[keptTypos[k + mistakes]].index == entry.index;
           ++mistakes) {
      }
      const std::int64_t j = entry.index + added;
      const auto pieces = static_cast<std::int64_t>(mistakes);
      if (j + pieces >= static_cast<std::int64_t>(entries.size())) {
        broken = false;
        break;
      }
      const jtqCategory& first = entries[static_cast<std::size_t>(j)];
      const jtqCategory& last = entries[static_cast<std::size_t>(j + pieces)];
      broken = first.firstWord == image(entry.firstWord) &&
               last.firstWord + last.count - 1 == image(entry.firstWord + entry.count - 1);
      added += pieces;
      k += mistakes;
    }
    broken = broken && static_cast<std::int64_t>(entries.size()) == before.entries + added;
  }

  jtqPendingFindings found;
  std::int64_t fromWord = 0;
  std::int64_t toWord = 0;
  if (broken) {
    const jtqBrokenEntry& first = before.broken[keptTypos.front()];
    const jtqBrokenEntry& last = before.broken[keptTypos.back()];
    findPlaybackWarningsOf(load, static_cast<std::size_t>(first.index),
                           static_cast<std::size_t>(last.index + added + 1), found, ignored);
    fromWord = first.firstWord;
    toWord = last.firstWord + last.count;
  } else {
    findPlaybackWarnings(load, found, ignored);
  }
  for (const jtqPendingFinding& warning : found.whole) {
    jtqWarningKey key = keyOf(warning);
    if (!warning.at.inModeSource && warning.at.word >= 0 &&
        warning.at.word < static_cast<std::int64_t>(load.script.tokens.size())) {
      std::get<1>(key) = edits.wordBefore(warning.at.word);
    }
    still.push_back(key);
  }
  if (!broken) return;
  // The entries outside the broken ones draw again what they drew.
  for (std::size_t k = firstWarning; k < firstWarnings.size(); ++k) {
    const jtqPendingFinding& warning = firstWarnings[k];
    const std::int64_t at = warning.at.word;
    if (warning.at.inModeSource || !ownEntryWarning(warning.id) || ignored.has(warning.id) ||
        at < before.firstWord || at >= before.endWord || (at >= fromWord && at < toWord)) {
      continue;
    }
    still.push_back(keyOf(warning));
  }
}

}  // namespace

jtqPendingFinding keywordMistakeFinding(const jtqLoadView& load, const jtqRepair& repair) {
  const jtqFindingId id = idOf(repair.mistake);
  const std::string& found = load.word(repair.word);
  const jtqWordRef at = scriptWord(repair.word);
  jtqPendingFinding mistake =
      finding(id, at, keywordMistakeText(id, found, repair.keyword, repair.offset));
  if (repair.mistake == Mistake::GluedKeyword) {
    jtqWordRef cut = at;
    cut.offset = static_cast<std::int64_t>(repair.offset);
    cut.length = 0;
    mistake.fix.push_back({cut, " "});
  } else {
    mistake.fix.push_back({at, repair.keyword});
  }
  return mistake;
}

std::vector<std::vector<jtqRepair>> findKeywordTypos(const jtqLoadView& load) {
  const jtqScript& script = load.script;
  std::vector<std::vector<jtqRepair>> typos;
  if (load.tokenCount() > 0) {
    const jtqKeywordGuess header = guessKeyword(load.word(0), {kHeaderKeyword});
    if (header.kind != jtqKeywordGuess::Kind::None) typos.push_back({repairOfGuess(0, header)});
  }
  const std::vector<std::string> closes{script.catClose};
  const std::vector<std::string> opens{script.catOpen};
  for (const jtqAlignment& alignment : script.alignments) {
    const std::vector<jtqCategory>& entries = alignment.categories;
    // The entries lie back to back from the alignment's third word on.
    const std::int64_t first = alignment.firstWord + 2;
    const std::int64_t taken =
        entries.empty() ? first : entries.back().firstWord + entries.back().count;
    // The words in order, each entry's looked up only for the rare word
    // that may be a "#cend" written amiss: the words that open and close
    // each entry are keywords, and nearly every other word plainly no
    // "#cend" at all, as a few of its bytes say.
    std::size_t e = 0;
    for (std::int64_t at = first; at < taken; ++at) {
      const std::string& word = load.word(at);
      if (!mayFitKeyword(word, script.catClose) || word == script.catOpen ||
          word == script.catClose) {
        continue;
      }
      e = entryHolding(entries, e, at);
      const jtqCategory& entry = entries[e];
      const auto k = static_cast<std::int32_t>(at - entry.firstWord);
      // From the entry's text on, before its "#cend".
      if (k < 2 || k + 1 >= entry.count) continue;
      std::vector<jtqRepair> mended = entryBreak(script, entry, k, closes, opens);
      if (mended.empty()) continue;
      at = mended.back().word;
      typos.push_back(std::move(mended));
    }
    if (taken >= load.tokenCount() || load.word(taken) == script.alignClose) continue;
    const jtqKeywordGuess open = guessKeyword(load.word(taken), opens);
    if (open.kind != jtqKeywordGuess::Kind::None) typos.push_back({repairOfGuess(taken, open)});
  }
  // The alignments follow one another, and the header comes first.
  std::sort(typos.begin(), typos.end(),
            [](const std::vector<jtqRepair>& a, const std::vector<jtqRepair>& b) {
              return a.front().word < b.front().word;
            });
  return typos;
}

void foldConsequences(std::vector<jtqPendingFinding>& typos,
                      std::vector<jtqPendingFinding>& warnings,
                      const std::vector<jtqPendingFinding>& repaired) {
  std::vector<jtqWarningKey> still;
  still.reserve(repaired.size());
  for (const jtqPendingFinding& warning : repaired) still.push_back(keyOf(warning));
  foldByKeys(typos, warnings, std::move(still));
}

namespace {

void foldByKeys(std::vector<jtqPendingFinding>& typos, std::vector<jtqPendingFinding>& warnings,
                std::vector<jtqWarningKey> still) {
  if (typos.empty()) return;
  std::sort(still.begin(), still.end());
  // The typos in word order, for the one at or before each word.
  std::vector<std::size_t> order(typos.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return typos[a].at.word < typos[b].at.word;
  });
  const auto repeatsATypo = [&](const jtqPendingNote& note) {
    return std::any_of(typos.begin(), typos.end(), [&](const jtqPendingFinding& typo) {
      return sameWord(typo.at, note.at) && typo.message == note.text;
    });
  };
  std::vector<jtqPendingFinding> kept;
  kept.reserve(warnings.size());
  for (jtqPendingFinding& warning : warnings) {
    if (std::binary_search(still.begin(), still.end(), keyOf(warning))) {
      kept.push_back(std::move(warning));
      continue;
    }
    std::size_t cause = order.front();
    for (const std::size_t i : order) {
      if (warning.at.inModeSource || typos[i].at.word > warning.at.word) break;
      cause = i;
    }
    jtqPendingFinding& typo = typos[cause];
    typo.notes.push_back({warning.at, std::move(warning.message)});
    for (jtqPendingNote& note : warning.notes) {
      if (!repeatsATypo(note)) typo.notes.push_back(std::move(note));
    }
  }
  warnings = std::move(kept);
}

}  // namespace

void addKeywordMistakes(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource,
                        std::size_t most, std::vector<jtqPendingFinding>& pending,
                        std::size_t firstWarning) {
  const jtqLoadView view{script, mode};
  const std::vector<std::vector<jtqRepair>> typos = findKeywordTypos(view);
  if (typos.empty()) {
    releaseLoad(script, mode);
    return;
  }
  const jtqScheduleBefore before = scheduleBefore(script, mode, typos);
  jtqReportList trialReports;
  const jtqReportsAside aside(script, mode, trialReports);

  // The load that the trials edit: this one, or one made anew for an edit
  // of the header's names, over the same words.
  jtqScript* load = &script;
  jtqMode* loadMode = &mode;
  std::unique_ptr<jtqTrialLoad> anew;
  jtqWordEdits edits;
  std::vector<jtqRepair> kept;
  std::vector<std::size_t> keptTypos;
  std::size_t keptEdits = 0;
  // From this word on, the records of `load` may be no build of its words
  // (a trial that failed, undone); kNoWord: they are one.
  std::int64_t stale = kNoWord;
  bool staleCountKept = true;
  const auto resumeLoad = [&](std::int64_t changed, bool countKept) {
    return resumeFrom(*load, *loadMode, changed, countKept);
  };

  for (std::size_t t = 0; t < typos.size() && t < kMaxTypoTrials; ++t) {
    if (kept.size() + typos[t].size() > most) break;
    // The mistakes come in word order, so that only the splits kept before
    // this one moved its words.
    std::vector<jtqRepair> trial = typos[t];
    const std::int64_t shift = edits.splits();
    std::int64_t changed = kNoWord;
    bool countKept = true;
    bool inserts = false;
    // The load never examines the script's first word
    // (jtqScript::readHeader): a trial that only replaces it loads as the
    // load did, with the same records.
    bool onlyFirstWord = true;
    for (jtqRepair& repair : trial) {
      repair.word += shift;
      const jtqRepairReach reach = repairReach(repair, *load);
      changed = std::min(changed, reach.firstChanged);
      countKept = countKept && reach.countKept;
      const bool split = repair.mistake == Mistake::GluedKeyword;
      inserts = inserts || split;
      onlyFirstWord = onlyFirstWord && repair.word == 0 && !split;
    }
    std::vector<std::string>& words = load->tokens;
    if (inserts && words.size() + trial.size() > words.capacity()) {
      // No room to insert in place: the words move, and every record's
      // view of them is lost.
      words.reserve(words.size() + 2 * kMaxTypoTrials);
      stale = kHeaderWords;
      staleCountKept = true;
    }
    // From the last word back, so that no split moves a word still to be
    // repaired.
    for (auto repair = trial.rbegin(); repair != trial.rend(); ++repair) {
      edits.make(words, *repair);
    }
    load->tokenCount = static_cast<std::int32_t>(words.size());
    bool passed = false;
    if (onlyFirstWord) {
      passed = stale == kNoWord || resumeLoad(stale, staleCountKept);
    } else if (changed < kHeaderWords) {
      // The stages before the build read the edit: a load of its own,
      // from the header on, over the same words.
      auto trialLoad = std::make_unique<jtqTrialLoad>();
      trialLoad->script.source = load->source;
      trialLoad->script.tokens = std::move(load->tokens);
      trialLoad->script.tokenCount = static_cast<std::int32_t>(trialLoad->script.tokens.size());
      passed = tryRunLoadPipeline(trialLoad->script, trialLoad->mode, modeSource);
      if (passed) {
        anew = std::move(trialLoad);
        load = &anew->script;
        loadMode = &anew->mode;
        stale = kNoWord;
      } else {
        load->tokens = std::move(trialLoad->script.tokens);
      }
    } else {
      // Both this edit and a failed one undone before it, if any, reach
      // the records.
      const std::int64_t from = std::min(stale, changed);
      const bool fromCountKept = staleCountKept && countKept;
      passed = resumeLoad(from, fromCountKept);
      if (!passed) {
        stale = from;
        staleCountKept = fromCountKept;
      }
    }
    if (passed) {
      kept.insert(kept.end(), typos[t].begin(), typos[t].end());
      keptTypos.push_back(t);
      keptEdits = edits.size();
      stale = kNoWord;
      staleCountKept = true;
      continue;
    }
    edits.undoTo(load->tokens, keptEdits);
    load->tokenCount = static_cast<std::int32_t>(load->tokens.size());
  }

  std::vector<jtqWarningKey> still;
  if (!kept.empty()) {
    // The load of the words with the kept repairs, whole again if a trial
    // after them failed: the same build as when the last was kept.
    if (stale != kNoWord) resumeLoad(stale, staleCountKept);
    // The notes weigh only the warnings that this load drew, so the
    // repaired load looks only for those of their kinds. The warnings kept
    // compact (hidden, odd-time and empty entries) are not among those that
    // a keyword written amiss leads to: only the whole ones are weighed.
    repairedWarningKeys(jtqLoadView{*load, *loadMode}, edits, before, keptTypos, kept, pending,
                        firstWarning, kindsBut(pending, firstWarning), still);
  }

  // The load's own words again; its records, which may show the repaired
  // words, go.
  edits.undoTo(load->tokens, 0);
  if (load != &script) {
    script.tokens = std::move(load->tokens);
    anew.reset();
  }
  script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
  releaseLoad(script, mode);
  if (kept.empty()) return;

  std::vector<jtqPendingFinding> mistakes;
  for (const jtqRepair& repair : kept) mistakes.push_back(keywordMistakeFinding(view, repair));
  std::vector<jtqPendingFinding> warnings(
      std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(firstWarning)),
      std::make_move_iterator(pending.end()));
  pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(firstWarning), pending.end());
  foldByKeys(mistakes, warnings, std::move(still));
  for (jtqPendingFinding& warning : warnings) pending.push_back(std::move(warning));
  for (jtqPendingFinding& mistake : mistakes) pending.push_back(std::move(mistake));
}
