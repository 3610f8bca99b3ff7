/*
 * Keeps a check's findings as a row of small records, each either a compact finding, whose texts
 * are made from the script's words when it is read, or an index into a side vector of finished
 * findings. Reading goes through get, which copies a finished finding or has makeWhole build one.
 * The script's words must be handed over with keepWords before a compact finding is read or made
 * whole. Text replacements and a new file name reach finished findings at once, and compact ones
 * when they are next built.
 */
#include "check/finding_list.h"

#include <limits>
#include <utility>

#include "check/compact_texts.h"

namespace {

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again: "a" by "aa" turns "aa" into "aaaa" and ends.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void renamed(jtqSourcePlace& place, const std::string& from, const std::string& to) {
  if (place.file == from) place.file = to;
}

void placeOver(jtqSourcePlace& into, const std::string& file, const jtqPlaceInFile& place) {
  into.file.assign(file);
  into.line = place.line;
  into.column = place.column;
  into.length = place.length;
}

}  // namespace

void jtqFindingList::clear() {
  records.clear();
  wholes.clear();
}

jtqCheckFinding jtqFindingList::operator[](std::size_t i) const {
  jtqCheckFinding finding;
  get(i, finding);
  return finding;
}

void jtqFindingList::get(std::size_t i, jtqCheckFinding& into) const {
  const jtqRecord& record = records[i];
  if (record.whole()) {
    into = wholes[record.wholeIndex()];
    return;
  }
  // Helps a reader that goes through the list in order; an index past the end is ignored there.
  prefetchWords(i + kReadAhead);
  makeWhole(record.kind(), record.words(), widened(record.place), widened(record.notePlace), into);
}

bool jtqFindingList::getCompact(std::size_t i, jtqCompactFinding& into) const {
  const jtqRecord& record = records[i];
  // The caller would make the texts from the words alone and so miss the replacements; on false
  // `into` is untouched and get gives the finding.
  if (record.whole() || !replacements.empty()) return false;
  prefetchWords(i + kReadAhead);
  into.id = record.kind();
  into.words = record.words();
  into.place = widened(record.place);
  into.notePlace = widened(record.notePlace);
  return true;
}

const std::vector<std::string>& jtqFindingList::compactWords() const {
  // Something for the reference to point at while no words are kept.
  static const std::vector<std::string> none;
  return scriptWords ? *scriptWords : none;
}

jtqFindingList::jtqRecord jtqFindingList::wholeRecord(std::size_t index) {
  static_assert(sizeof(jtqRecord) == 36, "a record in 36 bytes");
  // The index takes the first field of the place, and kWholeRecord marks the record as one whose
  // place is not to be read as such.
  return {kWholeRecord, 0, 0, 0, 0, {static_cast<std::uint32_t>(index), 0, 0}, {}};
}

void jtqFindingList::makeWhole(jtqFindingId id, const jtqFindingWords& words,
                               const jtqPlaceInFile& place, const jtqPlaceInFile& notePlace,
                               jtqCheckFinding& into) const {
  const jtqFindingRow& row = findingRow(id);
  into.severity = row.level == jtqFindingLevel::Warning ? jtqSeverity::Warning : jtqSeverity::Error;
  into.code.assign(row.code);
  placeOver(into.place, scriptName, place);
  // `into` may still hold an earlier finding, as readers can reuse one object, so each field is
  // overwritten or emptied.
  into.fix.clear();
  // One note is there beforehand so that its text can be written in place; it goes again if the
  // kind has none.
  into.notes.resize(1);
  if (makeCompactTexts(id, words, *scriptWords, into.message, into.notes[0].text)) {
    placeOver(into.notes[0].place, scriptName, notePlace);
  } else {
    into.notes.clear();
  }
  // In the order they were asked for, so a later replacement also sees the text that an earlier
  // one put in.
  for (const auto& [from, to] : replacements) {
    replaceAll(into.message, from, to);
    for (jtqCheckNote& each : into.notes) replaceAll(each.text, from, to);
  }
}

void jtqFindingList::prefetchWords(std::size_t i) const {
#if defined(__GNUC__)
  // The other word of a finding lies anywhere in the script: asked for
  // early, a reader of each finding in turn finds it at hand. Its texts
  // read the word and the one before it (an entry's time), whose two
  // strings may lie across two cache lines: the first and the last byte
  // of the pair are asked for.
  if (i >= records.size() || records[i].whole()) return;
  const std::int32_t other = records[i].other;
  // Word 0 has no word before it, so there is no pair to ask for.
  if (other > 0) {
    const std::string* pair = &(*scriptWords)[static_cast<std::size_t>(other) - 1];
    __builtin_prefetch(pair);
    __builtin_prefetch(reinterpret_cast<const char*>(pair + 2) - 1);
  }
#else
  (void)i;
#endif
}

void jtqFindingList::push_back(jtqCheckFinding finding) {
  records.push_back(wholeRecord(wholes.size()));
  wholes.push_back(std::move(finding));
}

void jtqFindingList::prepend(jtqCheckFinding finding) {
  std::vector<jtqCheckFinding> one;
  one.push_back(std::move(finding));
  prepend(std::move(one));
}

// Only the records go to the front. The findings themselves join the end of `wholes`, so indices
// held by older records stay right: with three there already, two new ones get indices 3 and 4 but
// are read first.
void jtqFindingList::prepend(std::vector<jtqCheckFinding> findings) {
  std::vector<jtqRecord> front;
  front.reserve(findings.size());
  for (jtqCheckFinding& finding : findings) {
    front.push_back(wholeRecord(wholes.size()));
    wholes.push_back(std::move(finding));
  }
  records.insert(records.begin(), front.begin(), front.end());
}

void jtqFindingList::pushWhole(jtqFindingId id, const jtqFindingWords& words,
                               const jtqPlaceInFile& place, const jtqPlaceInFile& notePlace) {
  jtqCheckFinding whole;
  makeWhole(id, words, place, notePlace, whole);
  push_back(std::move(whole));
}

// Sets one place of a finding already in the list, the note's or its own, leaving the other as it
// is. `note` may be true only for a kind that has a note, since notes[0] is written without a
// check.
void jtqFindingList::placeApart(std::size_t i, bool note, const jtqPlaceInFile& place) {
  jtqRecord& record = records[i];
  if (record.whole()) {
    // Made whole by a place before: the place goes where it stands there.
    jtqCheckFinding& whole = wholes[record.wholeIndex()];
    placeOver(note ? whole.notes[0].place : whole.place, scriptName, place);
    return;
  }
  // A place too large for the record's narrow fields turns the finding into a whole one at the
  // same position in the list; its other place, if set later, takes the branch above.
  if (!fits(place)) {
    jtqCheckFinding whole;
    makeWhole(record.kind(), record.words(), note ? widened(record.place) : place,
              note ? place : widened(record.notePlace), whole);
    record = wholeRecord(wholes.size());
    wholes.push_back(std::move(whole));
    return;
  }
  (note ? record.notePlace : record.place) = compacted(place);
}

void jtqFindingList::replaceWhole(std::size_t i, jtqCheckFinding finding) {
  // Record `i` must already be a whole one; it keeps its index, so its position in the list does
  // not change.
  wholes[records[i].wholeIndex()] = std::move(finding);
}

void jtqFindingList::keepWords(std::shared_ptr<const std::vector<std::string>> words,
                               std::string name) {
  scriptWords = std::move(words);
  scriptName = std::move(name);
}

void jtqFindingList::replaceInTexts(const std::string& from, const std::string& to) {
  for (jtqCheckFinding& finding : wholes) {
    replaceAll(finding.message, from, to);
    for (jtqCheckNote& note : finding.notes) replaceAll(note.text, from, to);
  }
  // Compact findings have no text yet to change, so the pair is kept for makeWhole to apply.
  replacements.emplace_back(from, to);
}

void jtqFindingList::renameFile(const std::string& from, const std::string& to) {
  for (jtqCheckFinding& finding : wholes) {
    renamed(finding.place, from, to);
    for (jtqCheckNote& note : finding.notes) renamed(note.place, from, to);
    for (jtqFixEdit& edit : finding.fix) renamed(edit.place, from, to);
  }
  // Compact findings store no file name; they take this one when built, so changing it renames
  // them all.
  if (scriptName == from) scriptName = to;
}
