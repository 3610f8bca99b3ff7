#include "repair/script_repair.h"

#include <algorithm>

#include "errors/constants.h"
#include "errors/error_table.h"
#include "mode/mode.h"
#include "repair/keyword_guess.h"
#include "script/grouping_place.h"
#include "script/script.h"

namespace {

using Mistake = jtqRepair::Mistake;

constexpr std::int64_t kLinkWord = 1;
constexpr std::int64_t kModeNameWord = 2;

// A category that the load read or began to read: its "#cat", and its last
// word (the "#cend"), or -1 when it found none.
struct jtqReadCategory {
  std::int64_t first = -1;
  std::int64_t last = -1;
};

// The category read last before the load stopped: the one whose "#cend"
// the load could not find, or else the last one that it completed. Only
// that one can have run into the words where the load then failed.
jtqReadCategory lastReadCategory(const jtqScript& script, std::int32_t code) {
  jtqReadCategory found;
  // Whether `record` can be the one: read whole, or failed for want of
  // its "#cend".
  const auto candidate = [&](const jtqCategory& record) {
    return record.firstWord >= 0 &&
           (record.count > 0 || (record.status.raised && code == errNoCategoryTermination.code));
  };
  const auto consider = [&](const jtqCategory& record) {
    if (!candidate(record) || record.firstWord <= found.first) return;
    found = record.count > 0 ? jtqReadCategory{record.firstWord, record.firstWord + record.count - 1}
                             : jtqReadCategory{record.firstWord, -1};
  };
  for (const jtqCategory& record : script.categories) consider(record);
  for (const jtqAlignment& alignment : script.alignments) {
    // An alignment's categories read lie in order of their first words:
    // the last candidate among them is the one that can count.
    for (std::size_t k = categoriesRead(alignment); k > 0; --k) {
      const jtqCategory& record = alignment.categories[k - 1];
      if (!candidate(record)) continue;
      consider(record);
      break;
    }
  }
  return found;
}

// Of the alignment where the build failed, the first category that holds
// a "#cat" among its words: it ran into the next category, and the
// alignment, which counted that "#cat" as one more of its categories, then
// ran short of them at its end, where the load noticed. None when no
// alignment failed or none of its categories ran on. `scan`: categories
// already known to hold none are passed over; it learns how far this
// search found none.
jtqReadCategory firstOverrunCategory(const jtqScript& script, jtqOverrunScan* scan) {
  for (std::size_t j = 0; j < script.alignments.size(); ++j) {
    const jtqAlignment& alignment = script.alignments[j];
    // The failed category, if any, is the last of those read; the others
    // are looked at only when that one did not fail.
    const std::size_t read = categoriesRead(alignment);
    const bool failed =
        alignment.status.raised || (read > 0 && alignment.categories[read - 1].status.raised) ||
        std::any_of(alignment.categories.begin(), alignment.categories.end(),
                    [](const jtqCategory& record) { return record.status.raised; });
    if (!failed) continue;
    const auto index = static_cast<std::int32_t>(j);
    std::size_t u = scan != nullptr && scan->alignment == index ? scan->clean : 0;
    for (; u < alignment.categories.size(); ++u) {
      const jtqCategory& record = alignment.categories[u];
      bool ranOn = false;
      for (std::int32_t k = 2; k + 1 < record.count && !ranOn; ++k) {
        ranOn = record.items[static_cast<std::size_t>(k)] == script.catOpen;
      }
      if (ranOn) break;
    }
    if (scan != nullptr) *scan = {index, u};
    if (u < alignment.categories.size()) {
      const jtqCategory& record = alignment.categories[u];
      return {record.firstWord, record.firstWord + record.count - 1};
    }
    break;
  }
  return {};
}

bool isGroupingKeyword(const jtqScript& script, const std::string& word) {
  return word == script.catOpen || word == script.alignOpen || word == script.alignClose;
}

// Whether the grouping whose first word is `first` is the last that the
// mode lists: only then can the end of the script be where it ends.
bool isLastGrouping(const jtqScript& script, const jtqMode& mode, std::int64_t first) {
  if (mode.kindCount <= 0) return false;
  const jtqGroupingPlace place = groupingPlace(mode, mode.kindCount - 1);
  if (place.record < 0) return false;
  const std::size_t record = static_cast<std::size_t>(place.record);
  if (place.kind == Category) {
    return record < script.categories.size() && script.categories[record].firstWord == first;
  }
  return record < script.alignments.size() && script.alignments[record].firstWord == first;
}

// A category that ran into a grouping keyword, or to the end of the script:
// its "#cend" written amiss before that, or else missing there.
jtqRepair categoryRepair(const jtqScript& script, const jtqMode& mode,
                         const jtqReadCategory& category) {
  const std::vector<std::string>& words = script.tokens;
  const std::int64_t size = static_cast<std::int64_t>(words.size());
  const std::int64_t end = category.last < 0 ? size : category.last;
  std::int64_t ranInto = -1;
  for (std::int64_t j = category.first + 2; j < end && ranInto < 0; ++j) {
    if (isGroupingKeyword(script, words[static_cast<std::size_t>(j)])) ranInto = j;
  }
  if (ranInto < 0 && category.last >= 0) return {};  // it ran into nothing

  const std::int64_t stop = ranInto < 0 ? size : ranInto;
  for (std::int64_t j = category.first + 2; j < stop; ++j) {
    const jtqKeywordGuess guess = guessKeyword(words[static_cast<std::size_t>(j)], {script.catClose});
    if (guess.kind != jtqKeywordGuess::Kind::None) return repairOfGuess(j, guess);
  }
  if (ranInto < 0 && !isLastGrouping(script, mode, category.first)) return {};
  jtqRepair repair;
  repair.mistake = Mistake::MissingCend;
  repair.word = stop - 1;
  repair.keyword = script.catClose;
  repair.opened = category.first;
  repair.ranInto = ranInto;
  return repair;
}

// The "#aend" of the alignment at `first`, written amiss after it, or
// missing at the end of the script when the alignment is the last grouping.
jtqRepair alignmentRepair(const jtqScript& script, const jtqMode& mode, std::int64_t first) {
  const std::vector<std::string>& words = script.tokens;
  for (std::size_t j = static_cast<std::size_t>(first) + 2; j < words.size(); ++j) {
    const jtqKeywordGuess guess = guessKeyword(words[j], {script.alignClose});
    if (guess.kind != jtqKeywordGuess::Kind::None) {
      return repairOfGuess(static_cast<std::int64_t>(j), guess);
    }
  }
  if (!isLastGrouping(script, mode, first) || words.empty()) return {};
  jtqRepair repair;
  repair.mistake = Mistake::MissingAend;
  repair.word = static_cast<std::int64_t>(words.size()) - 1;
  repair.keyword = script.alignClose;
  repair.opened = first;
  return repair;
}

// The grouping that the build failed in: its first word.
std::int64_t failedGroupingWord(const jtqScript& script) {
  for (const jtqCategory& record : script.categories) {
    if (record.status.raised) return record.firstWord;
  }
  for (const jtqAlignment& alignment : script.alignments) {
    if (alignment.status.raised) return alignment.firstWord;
    for (const jtqCategory& record : alignment.categories) {
      if (record.status.raised) return record.firstWord;
    }
  }
  return -1;
}

jtqRepair nameRepair(std::int64_t word, const std::string& meant) {
  jtqRepair repair;
  if (meant.empty()) return repair;
  repair.mistake = Mistake::WrongName;
  repair.word = word;
  repair.keyword = meant;
  return repair;
}

}  // namespace

jtqRepair repairOfGuess(std::int64_t word, const jtqKeywordGuess& guess) {
  jtqRepair repair;
  repair.word = word;
  repair.keyword = guess.keyword;
  repair.offset = guess.offset;
  switch (guess.kind) {
    case jtqKeywordGuess::Kind::Glued:
      repair.mistake = Mistake::GluedKeyword;
      break;
    case jtqKeywordGuess::Kind::Case:
      repair.mistake = Mistake::KeywordCase;
      break;
    case jtqKeywordGuess::Kind::Typo:
      repair.mistake = Mistake::MisspelledKeyword;
      break;
    case jtqKeywordGuess::Kind::None:
      break;
  }
  return repair;
}


std::string nearestName(const std::string& name, const std::vector<std::string>& names) {
  std::string found;
  int fits = 0;
  for (const std::string& candidate : names) {
    if (candidate != name && lowerAscii(candidate) == lowerAscii(name)) {
      found = candidate;
      ++fits;
    }
  }
  if (fits == 0) {
    for (const std::string& candidate : names) {
      if (candidate != name && withinOneEdit(candidate, name)) {
        found = candidate;
        ++fits;
      }
    }
  }
  return fits == 1 ? found : std::string();
}

void jtqOverrunScan::keepBefore(const jtqMode& mode, jtqBuildPoint point) {
  if (alignment < 0) return;
  const std::int32_t at = modeIndexOf(mode, {Alignment, alignment});
  if (at < 0 || point.kindIndex < at || (point.kindIndex == at && point.category < 0)) {
    *this = {};
  } else if (point.kindIndex == at) {
    clean = std::min(clean, static_cast<std::size_t>(point.category));
  }
}

jtqRepair findRepair(const jtqScript& script, const jtqMode& mode, std::int32_t code,
                     const std::vector<std::string>& modeNames, jtqOverrunScan* scan) {
  const std::vector<std::string>& words = script.tokens;
  const std::string headerKeyword = "#mode";
  if (code == errBadModeSourceLink.code && !words.empty() &&
      words[0].compare(0, headerKeyword.size(), headerKeyword) == 0 &&
      words[0].substr(headerKeyword.size()) == kModeSourceLinkName) {
    // "#modestandard": the link glued to the header's keyword.
    jtqRepair repair;
    repair.mistake = Mistake::GluedKeyword;
    repair.word = 0;
    repair.keyword = headerKeyword;
    repair.offset = headerKeyword.size();
    return repair;
  }
  if (code == errBadModeSourceLink.code && words.size() >= 3) {
    const jtqKeywordGuess header = guessKeyword(words[0], {headerKeyword});
    if (header.kind == jtqKeywordGuess::Kind::None && words[0] != headerKeyword) {
      jtqRepair repair;
      repair.mistake = Mistake::MissingHeader;
      repair.word = 0;
      return repair;
    }
    std::string link = nearestName(words[kLinkWord], {kModeSourceLinkName});
    return nameRepair(kLinkWord, link);
  }
  if (code == errIncompleteOrNoneFound.code && words.size() >= 3) {
    // A defined name with the first grouping's keyword glued to it.
    const std::string& name = words[kModeNameWord];
    const jtqKeywordGuess glued = guessKeyword(name, {script.catOpen, script.alignOpen});
    if (glued.kind == jtqKeywordGuess::Kind::Glued && glued.offset < name.size() &&
        std::find(modeNames.begin(), modeNames.end(), name.substr(0, glued.offset)) !=
            modeNames.end()) {
      return repairOfGuess(kModeNameWord, glued);
    }
    return nameRepair(kModeNameWord, nearestName(name, modeNames));
  }
  const bool grouping = code == errNoCategoryTermination.code ||
                        code == errBadInitialPosition50.code ||
                        code == errBadInitialPosition51.code ||
                        code == errNoAlignmentTermination.code;
  if (!grouping) return {};

  const jtqReadCategory overrun = firstOverrunCategory(script, scan);
  if (overrun.first >= 0) {
    const jtqRepair repair = categoryRepair(script, mode, overrun);
    if (repair.mistake != Mistake::None) return repair;
  }
  const jtqReadCategory category = lastReadCategory(script, code);
  if (category.first >= 0) {
    const jtqRepair repair = categoryRepair(script, mode, category);
    if (repair.mistake != Mistake::None || code == errNoCategoryTermination.code) return repair;
  }
  const std::int64_t first = failedGroupingWord(script);
  if (first < 0 || first >= static_cast<std::int64_t>(words.size())) return {};
  const std::string& found = words[static_cast<std::size_t>(first)];
  if (code == errBadInitialPosition50.code) {
    return repairOfGuess(first, guessKeyword(found, {script.catOpen}));
  }
  if (code == errBadInitialPosition51.code) {
    return repairOfGuess(first, guessKeyword(found, {script.alignOpen}));
  }
  if (code == errNoAlignmentTermination.code) return alignmentRepair(script, mode, first);
  return {};
}

jtqRepairReach repairReach(const jtqRepair& repair, const jtqScript& script) {
  const auto counted = [&](const std::string& word) {
    return word == script.catOpen || word == script.alignClose;
  };
  const std::vector<std::string>& words = script.tokens;
  const bool known = repair.word >= 0 && repair.word < static_cast<std::int64_t>(words.size());
  const std::string none;
  const std::string& word = known ? words[static_cast<std::size_t>(repair.word)] : none;
  jtqRepairReach reach;
  switch (repair.mistake) {
    case Mistake::MissingCend:
    case Mistake::MissingAend:
      reach.firstChanged = repair.word + 1;
      reach.countKept = !counted(repair.keyword);
      reach.firstKept = repair.word + 1;
      reach.shift = 1;
      break;
    case Mistake::GluedKeyword:
      reach.firstChanged = repair.word;
      reach.countKept = !counted(word) && !counted(word.substr(0, repair.offset)) &&
                        !counted(word.substr(std::min(repair.offset, word.size())));
      reach.firstKept = repair.word + 1;
      reach.shift = 1;
      break;
    case Mistake::KeywordCase:
    case Mistake::MisspelledKeyword:
    case Mistake::WrongName:
      reach.firstChanged = repair.word;
      reach.countKept = !counted(word) && !counted(repair.keyword);
      reach.firstKept = repair.word + 1;
      break;
    case Mistake::None:
    case Mistake::MissingHeader:
      break;
  }
  return reach;
}

void applyRepair(const jtqRepair& repair, jtqWordCopy& copy) {
  const auto at = static_cast<std::size_t>(repair.word);
  switch (repair.mistake) {
    case Mistake::MissingCend:
    case Mistake::MissingAend:
      copy.insert(at + 1, repair.keyword);
      break;
    case Mistake::GluedKeyword:
      copy.split(at, repair.offset);
      break;
    case Mistake::KeywordCase:
    case Mistake::MisspelledKeyword:
    case Mistake::WrongName:
      copy.replace(at, repair.keyword);
      break;
    case Mistake::None:
    case Mistake::MissingHeader:
      break;
  }
}
