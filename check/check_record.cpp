/*
 * Turns the findings gathered during a check, whose places are word numbers, into reported
 * findings with lines and columns. placeFindings sorts indexes into file order, gathers the words
 * that the findings refer to, has them looked up one file at a time, and then builds the results.
 * The gathering and the building must visit places in the same order, since the lookups are
 * matched by position alone.
 */
#include "check/check_record.h"

#include <algorithm>
#include <utility>

#include "text/word_places.h"

jtqWordRef scriptWord(std::int64_t word) {
  jtqWordRef ref;
  ref.word = word;
  return ref;
}

jtqPendingFinding finding(jtqFindingId id, jtqWordRef at, std::string message) {
  return jtqPendingFinding{id, at, std::move(message), {}, {}};
}

std::vector<jtqCheckFinding> placeFindings(std::vector<jtqPendingFinding> pending,
                                           const jtqTextSource& script,
                                           const std::string& scriptName,
                                           const jtqTextSource& modeSource,
                                           const std::string& modeSourceName) {
  // The findings in file order, as the order of their indexes: a finding
  // is too big a thing to move about in a sort.
  std::vector<std::size_t> order(pending.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
    const jtqWordRef& a = pending[i].at;
    const jtqWordRef& b = pending[j].at;
    // The script's findings come before the mode source's. A whole-file finding has word -1 and so
    // leads its file; findings at equal places keep the order in which they were added.
    if (a.inModeSource != b.inModeSource) return b.inModeSource;
    if (a.word != b.word) return a.word < b.word;
    return a.offset < b.offset;
  });
  // Every word asked, one list a file.
  std::vector<std::int64_t> asked[2];
  const auto ask = [&](const jtqWordRef& ref) { asked[ref.inModeSource].push_back(ref.word); };
  for (const std::size_t i : order) {
    const jtqPendingFinding& finding = pending[i];
    ask(finding.at);
    for (const jtqPendingNote& note : finding.notes) ask(note.at);
    for (const jtqPendingNote& edit : finding.fix) ask(edit.at);
  }
  std::vector<jtqWordPlace> places[2];
  places[0] = findWordPlaces(script, asked[0]);
  if (!asked[1].empty()) places[1] = findWordPlaces(modeSource, asked[1]);

  std::size_t next[2] = {0, 0};
  const auto place = [&](const jtqWordRef& ref) {
    // Takes the next answer of the file, so calls must follow the order of `ask`: the finding, its
    // notes, its edits. The counter moves even for word -1, which was asked too.
    const jtqWordPlace& word = places[ref.inModeSource][next[ref.inModeSource]++];
    jtqSourcePlace at;
    at.file = ref.inModeSource ? modeSourceName : scriptName;
    if (ref.word < 0 || !word.found()) return at;
    // Parts are clamped to the word: at column 10 with length 5, offset 2 and length -1 give
    // column 12, length 3; with atEnd, column 15, length 0.
    const std::int64_t offset = std::min(ref.offset, word.length);
    const std::int64_t part =
        ref.length < 0 ? word.length - offset : std::min(ref.length, word.length - offset);
    at.line = word.line;
    at.column = word.column + offset + (ref.atEnd ? part : 0);
    at.length = ref.atEnd ? 0 : part;
    return at;
  };

  std::vector<jtqCheckFinding> findings;
  findings.reserve(pending.size());
  for (const std::size_t i : order) {
    jtqPendingFinding& finding = pending[i];
    const jtqFindingRow& row = findingRow(finding.id);
    jtqCheckFinding out;
    // Every level but Warning, Note included, comes out as an error.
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
