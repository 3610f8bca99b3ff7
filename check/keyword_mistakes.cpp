// Keywords written amiss. A refused load finds its mistake through the
// repair of its refusal; a script that loads was read all the same, with
// the mistaken word taken for something else, and the mistake is found
// here where the load expected a keyword. Which keyword is meant is always
// guessKeyword's to say, and what the mistake costs is what a load of the
// repaired words no longer warns of.
#include "check/keyword_mistakes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "check/finding_words.h"
#include "repair/keyword_guess.h"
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

// Whether `a` and `b`, two findings' places in words, are the same word.
bool sameWord(const jtqWordRef& a, const jtqWordRef& b) {
  return a.inModeSource == b.inModeSource && a.word == b.word;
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
    std::int64_t taken = alignment.firstWord + 2;
    for (const jtqCategory& entry : alignment.categories) {
      for (std::int32_t k = 2; k + 1 < entry.count; ++k) {
        std::vector<jtqRepair> mended = entryBreak(script, entry, k, closes, opens);
        if (mended.empty()) continue;
        k = static_cast<std::int32_t>(mended.back().word - entry.firstWord);
        typos.push_back(std::move(mended));
      }
      taken += entry.count;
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
  if (typos.empty()) return;
  using Key = std::tuple<bool, std::int64_t, jtqFindingId>;
  const auto keyOf = [](const jtqPendingFinding& f) {
    return Key{f.at.inModeSource, f.at.word, f.id};
  };
  std::vector<Key> still;
  still.reserve(repaired.size());
  for (const jtqPendingFinding& warning : repaired) still.push_back(keyOf(warning));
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
