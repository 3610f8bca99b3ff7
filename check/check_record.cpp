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
  const auto compactAt = [&](std::size_t c, bool note) {
    const std::int64_t word = note ? compact[c].words.other : compact[c].words.word;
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

  // The findings in file order, as the order of their indexes, a compact
  // one marked by the high bit: a finding is too big a thing to move about
  // in a sort. Among findings at one place, the order they were made in:
  // after so many of the others, a compact one before the other finding
  // made after it.
  constexpr std::size_t kCompactBit = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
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
  // Each kind sorted, the compact ones usually made in file order, then
  // the two merged.
  std::vector<jtqSortKey> wholeKeys;
  wholeKeys.reserve(pending.size());
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const jtqWordRef& at = pending[i].at;
    wholeKeys.push_back({at.inModeSource, at.word, at.offset, i, true, i});
  }
  std::sort(wholeKeys.begin(), wholeKeys.end());
  const auto compactKey = [&](std::size_t c) {
    const jtqWordRef at = compactAt(c, false);
    return jtqSortKey{at.inModeSource, at.word, at.offset, compact[c].after, false, c | kCompactBit};
  };
  // The compact keys are made into a list only when they must be sorted:
  // in the usual order, each is made where the merge reads it.
  bool compactSorted = true;
  for (std::size_t c = 1; c < compact.size() && compactSorted; ++c) {
    compactSorted = !(compactKey(c) < compactKey(c - 1));
  }
  std::vector<jtqSortKey> compactKeys;
  if (!compactSorted) {
    compactKeys.reserve(compact.size());
    for (std::size_t c = 0; c < compact.size(); ++c) compactKeys.push_back(compactKey(c));
    std::sort(compactKeys.begin(), compactKeys.end());
  }
  const auto sortedCompact = [&](std::size_t c) {
    return compactSorted ? compactKey(c) : compactKeys[c];
  };
  std::vector<std::size_t> order;
  order.reserve(wholeKeys.size() + compact.size());
  std::size_t w = 0;
  std::size_t c = 0;
  while (w < wholeKeys.size() || c < compact.size()) {
    if (c == compact.size()) {
      order.push_back(wholeKeys[w++].item);
      continue;
    }
    const jtqSortKey next = sortedCompact(c);
    const bool takeWhole = w < wholeKeys.size() && wholeKeys[w] < next;
    order.push_back(takeWhole ? wholeKeys[w++].item : next.item);
    if (!takeWhole) ++c;
  }
  wholeKeys = std::vector<jtqSortKey>();
  compactKeys = std::vector<jtqSortKey>();
  // Every word asked, one list a file.
  std::vector<std::int64_t> asked[2];
  const auto ask = [&](const jtqWordRef& ref) { asked[ref.inModeSource].push_back(ref.word); };
  for (const std::size_t item : order) {
    if ((item & kCompactBit) != 0) {
      const std::size_t c = item & ~kCompactBit;
      ask(compactAt(c, false));
      if (compactKindHasNote(compact[c].id)) ask(compactAt(c, true));
      continue;
    }
    const jtqPendingFinding& finding = pending[item];
    ask(finding.at);
    for (const jtqPendingNote& note : finding.notes) ask(note.at);
    for (const jtqPendingNote& edit : finding.fix) ask(edit.at);
  }
  std::vector<jtqWordPlace> places[2];
  places[0] = findWordPlaces(script, asked[0]);
  if (!asked[1].empty()) places[1] = findWordPlaces(modeSource, asked[1]);
  asked[0] = std::vector<std::int64_t>();
  asked[1] = std::vector<std::int64_t>();

  std::size_t next[2] = {0, 0};
  const auto placeIn = [&](const jtqWordRef& ref) {
    const jtqWordPlace& word = places[ref.inModeSource][next[ref.inModeSource]++];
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
  const auto place = [&](const jtqWordRef& ref) {
    const jtqPlaceInFile at = placeIn(ref);
    return jtqSourcePlace{ref.inModeSource ? modeSourceName : scriptName, at.line, at.column,
                          at.length};
  };

  jtqFindingList findings;
  findings.reserve(order.size());
  if (!compact.empty()) findings.keepWords(std::move(words), scriptName);
  for (const std::size_t item : order) {
    if ((item & kCompactBit) != 0) {
      const std::size_t c = item & ~kCompactBit;
      const jtqPlaceInFile at = placeIn(compactAt(c, false));
      const jtqPlaceInFile note =
          compactKindHasNote(compact[c].id) ? placeIn(compactAt(c, true)) : jtqPlaceInFile{};
      findings.pushCompact(compact[c].id, compact[c].words, at, note);
      continue;
    }
    jtqPendingFinding& finding = pending[item];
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
    findings.push_back(std::move(out));
    finding = jtqPendingFinding{};  // its memory goes as the finding's comes
  }
  return findings;
}
