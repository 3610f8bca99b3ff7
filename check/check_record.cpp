#include "check/check_record.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#include "check/compact_texts.h"
#include "text/word_places.h"

jtqWordRef scriptWord(std::int64_t word) {
  jtqWordRef ref;
  ref.word = word;
  return ref;
}

jtqPendingFinding finding(jtqFindingId id, jtqWordRef at, std::string message) {
  return jtqPendingFinding{id, at, std::move(message), {}, {}};
}

jtqFindingList placeFindings(std::vector<jtqPendingFinding> pending, const jtqTextSource& script,
                             const std::string& scriptName, const jtqTextSource& modeSource,
                             const std::string& modeSourceName) {
  return placeFindings(std::move(pending), {}, nullptr, jtqWordMapping{}, script, scriptName,
                       modeSource, modeSourceName);
}

jtqFindingList placeFindings(std::vector<jtqPendingFinding> pending,
                             std::vector<jtqPendingCompact> compact,
                             std::shared_ptr<const std::vector<std::string>> words,
                             const jtqWordMapping& toFile, const jtqTextSource& script,
                             const std::string& scriptName, const jtqTextSource& modeSource,
                             const std::string& modeSourceName) {
  // Where a compact finding's word, or its note's, stands in the file:
  // mapped each time it is asked, never kept, so that a check after
  // repairs holds no more than one without them. A word of a run of
  // untouched words already met is placed from the run's first; the
  // runs are as many as the repairs left, so few, and a finding's note
  // may lie anywhere in the file.
  struct jtqRun {
    std::int64_t first;      // the run's words of the load: [first, end)
    std::int64_t end;
    std::int64_t fileFirst;  // where its first word stands in the file
  };
  std::vector<jtqRun> runs;  // in the order of their first words
  const auto placedAt = [&](const jtqPendingCompact& each, bool note) {
    const std::int64_t word = note ? each.words.other : each.words.word;
    if (!toFile.place) return scriptWord(word);
    const auto after = std::upper_bound(
        runs.begin(), runs.end(), word,
        [](std::int64_t w, const jtqRun& run) { return w < run.first; });
    if (after != runs.begin() && word < std::prev(after)->end) {
      const jtqRun& run = *std::prev(after);
      return scriptWord(run.fileFirst + (word - run.first));
    }
    const jtqWordRef at = toFile.place(scriptWord(word));
    const std::int64_t length = toFile.runFrom(word);
    if (length > 0) runs.insert(after, jtqRun{word, word + length, at.word});
    return at;
  };
  const auto compactAt = [&](std::size_t c, bool note) { return placedAt(compact[c], note); };

  // The findings in file order: the whole ones sorted, the compact ones
  // (usually made in file order) put in order where they lie, and the two
  // merged. Among findings at one place, the order they were made in:
  // after so many of the others, a compact one before the other finding
  // made after it, and findings of one kind in the order they were made.
  struct jtqSortKey {
    bool inModeSource;
    std::int64_t word;
    std::int64_t offset;
    std::size_t madeAfter;
    bool whole;
    std::size_t item;
    bool operator<(const jtqSortKey& other) const {
      return std::tie(inModeSource, word, offset, madeAfter, whole, item) <
             std::tie(other.inModeSource, other.word, other.offset, other.madeAfter, other.whole,
                      other.item);
    }
  };
  std::vector<jtqSortKey> wholeKeys;
  wholeKeys.reserve(pending.size());
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const jtqWordRef& at = pending[i].at;
    wholeKeys.push_back({at.inModeSource, at.word, at.offset, i, true, i});
  }
  std::sort(wholeKeys.begin(), wholeKeys.end());
  // A compact finding's key, but for the tie of two compact ones at one
  // place, which their order in `compact` breaks.
  const auto keyOf = [&](const jtqPendingCompact& each) {
    const jtqWordRef at = placedAt(each, false);
    return jtqSortKey{at.inModeSource, at.word, at.offset, each.after, false, 0};
  };
  const auto compactKey = [&](std::size_t c) { return keyOf(compact[c]); };
  bool compactSorted = true;
  for (std::size_t c = 1; c < compact.size() && compactSorted; ++c) {
    compactSorted = !(compactKey(c) < compactKey(c - 1));
  }
  if (!compactSorted) {
    std::stable_sort(compact.begin(), compact.end(),
                     [&](const jtqPendingCompact& a, const jtqPendingCompact& b) {
                       return keyOf(a) < keyOf(b);
                     });
  }

  // The list in that order: the compact findings as they are, to be
  // placed, and room for each whole one, made once it is placed.
  jtqFindingList findings;
  findings.reserve(pending.size() + compact.size());
  if (!compact.empty()) findings.keepWords(std::move(words), scriptName);
  // compactsBefore[w]: how many compact findings come before the whole
  // one wholeKeys[w], so that the whole one is the list's finding w +
  // compactsBefore[w].
  std::vector<std::size_t> compactsBefore;
  compactsBefore.reserve(wholeKeys.size());
  for (std::size_t w = 0, c = 0; w < wholeKeys.size() || c < compact.size();) {
    if (w < wholeKeys.size() && (c == compact.size() || wholeKeys[w] < compactKey(c))) {
      compactsBefore.push_back(c);
      findings.push_back(jtqCheckFinding{});
      ++w;
      continue;
    }
    findings.pushCompact(compact[c].id, compact[c].words, jtqPlaceInFile{}, jtqPlaceInFile{});
    ++c;
  }
  // The list's index of the compact finding `c`.
  const auto listIndexOf = [&](std::size_t c) {
    return c + static_cast<std::size_t>(
                   std::upper_bound(compactsBefore.begin(), compactsBefore.end(), c) -
                   compactsBefore.begin());
  };

  // Every word asked, one list a file: the script's list those of the
  // whole findings first, then two of each compact one, its word and its
  // note's (-1, which no word has, for a kind without a note).
  std::vector<std::int64_t> asked[2];
  const auto ask = [&](const jtqWordRef& ref) { asked[ref.inModeSource].push_back(ref.word); };
  for (const jtqSortKey& key : wholeKeys) {
    const jtqPendingFinding& finding = pending[key.item];
    ask(finding.at);
    for (const jtqPendingNote& note : finding.notes) ask(note.at);
    for (const jtqPendingNote& edit : finding.fix) ask(edit.at);
  }
  const std::size_t wholeAsked = asked[0].size();
  asked[0].reserve(wholeAsked + 2 * compact.size());
  for (std::size_t c = 0; c < compact.size(); ++c) {
    asked[0].push_back(compactAt(c, false).word);
    asked[0].push_back(compactKindHasNote(compact[c].id) ? compactAt(c, true).word : -1);
  }

  // A part of a word, or the point after it, where `word` is the word.
  const auto placeAt = [](const jtqWordRef& ref, const jtqWordPlace& word) {
    jtqPlaceInFile at;
    if (ref.word < 0 || !word.found()) return at;
    const std::int64_t offset = std::min(ref.offset, word.length);
    const std::int64_t part =
        ref.length < 0 ? word.length - offset : std::min(ref.length, word.length - offset);
    at.line = word.line;
    at.column = word.column + offset + (ref.atEnd ? part : 0);
    at.length = ref.atEnd ? 0 : part;
    return at;
  };
  // The compact findings are placed in the list as their words are found;
  // the places of the whole ones are kept until they are made.
  std::vector<jtqWordPlace> places[2];
  places[0].resize(wholeAsked);
  visitWordPlaces(script, asked[0], [&](std::size_t slot, const jtqWordPlace& word) {
    if (slot < wholeAsked) {
      places[0][slot] = word;
      return;
    }
    const std::size_t c = (slot - wholeAsked) / 2;
    const bool note = (slot - wholeAsked) % 2 == 1;
    // A word of the load that is the same word of the file, the usual
    // case: the word's own place, with no look at the finding's words.
    findings.placeCompact(listIndexOf(c), note,
                          toFile.place ? placeAt(compactAt(c, note), word)
                                       : jtqPlaceInFile{word.line, word.column, word.length});
  });
  if (!asked[1].empty()) places[1] = findWordPlaces(modeSource, asked[1]);
  asked[0] = std::vector<std::int64_t>();
  asked[1] = std::vector<std::int64_t>();
  compact = std::vector<jtqPendingCompact>();

  std::size_t next[2] = {0, 0};
  const auto place = [&](const jtqWordRef& ref) {
    const jtqPlaceInFile at = placeAt(ref, places[ref.inModeSource][next[ref.inModeSource]++]);
    return jtqSourcePlace{ref.inModeSource ? modeSourceName : scriptName, at.line, at.column,
                          at.length};
  };
  for (std::size_t w = 0; w < wholeKeys.size(); ++w) {
    jtqPendingFinding& finding = pending[wholeKeys[w].item];
    const jtqFindingRow& row = findingRow(finding.id);
    jtqCheckFinding out;
    out.severity = row.level == jtqFindingLevel::Warning ? jtqSeverity::Warning : jtqSeverity::Error;
    out.code = row.code;
    out.place = place(finding.at);
    out.message = std::move(finding.message);
    for (jtqPendingNote& note : finding.notes) {
      out.notes.push_back({place(note.at), std::move(note.text)});
    }
    for (jtqPendingNote& edit : finding.fix) {
      out.fix.push_back({place(edit.at), std::move(edit.text)});
    }
    findings.replaceWhole(w + compactsBefore[w], std::move(out));
    finding = jtqPendingFinding{};  // its memory goes as the finding's comes
  }
  return findings;
}
