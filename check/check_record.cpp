#include "check/check_record.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>

#include "check/compact_texts.h"
#include "text/word_places.h"

namespace {

// Who asked a word of the script: a whole finding, or a compact finding
// for its own word or its note's.
enum class jtqAsker { Whole, Word, Note };

// Sorts `keys` by their bits from `low` up (the bits below keep the order
// the keys had), `bits` of them at most: a few passes of counting, each
// over all keys, in time linear in their number. Eight bits a pass: the
// keys of a pass go to few enough places at once that the writes of each
// stay in the cache, faster than fewer passes to more places.
void sortByBitsFrom(std::vector<std::uint64_t>& keys, unsigned low, unsigned bits) {
  constexpr unsigned kDigit = 8;
  std::vector<std::uint64_t> other(keys.size());
  std::vector<std::size_t> starts((std::size_t{1} << kDigit) + 1);
  for (unsigned from = low; from < low + bits && from < 64; from += kDigit) {
    std::fill(starts.begin(), starts.end(), 0);
    const auto digit = [&](std::uint64_t key) {
      return static_cast<std::size_t>((key >> from) & ((std::uint64_t{1} << kDigit) - 1));
    };
    for (const std::uint64_t key : keys) ++starts[digit(key) + 1];
    for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
    for (const std::uint64_t key : keys) other[starts[digit(key)]++] = key;
    keys.swap(other);
  }
}

// The number of bits that `value` needs.
unsigned bitWidth(std::uint64_t value) {
  unsigned bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

// The words that a script's findings ask, in the order of the words, from
// three lists each in that order: the words the whole findings ask
// (slot i asks wholeWords[i]), sorted here; the word of each compact
// finding c below `compacts`, wordOf(c), in the list's order, which is
// file order; and the word of each one's note, noteOf(c) (negative: no
// note), sorted here. A word below 0 is asked by none. Each answer goes to
// placed(asker, slot or c, place). The notes are sorted as keys of 64
// bits, the word above c, so that they take no more room than a list of
// the two numbers in 32 bits each.
template <typename WordOf, typename NoteOf, typename Placed>
class jtqScriptAsks final : public jtqWordsAsked {
 public:
  jtqScriptAsks(const std::vector<std::int64_t>& wholeWords, std::size_t compacts, WordOf wordOf,
                NoteOf noteOf, Placed placed)
      : compacts(compacts), wordOf(wordOf), noteOf(noteOf), placed(placed) {
    for (std::size_t i = 0; i < wholeWords.size(); ++i) {
      if (wholeWords[i] >= 0) wholes.emplace_back(wholeWords[i], i);
    }
    std::sort(wholes.begin(), wholes.end());
    sortNotes();
    heads[kWhole] = wholeHead();
    heads[kWord] = wordHead();
    heads[kNote] = noteHead();
    choose();
  }

  std::int64_t next() const override { return heads[current] == kNone ? -1 : heads[current]; }

  void answer(const jtqWordPlace& place) override {
    switch (current) {
      case kWhole:
        placed(jtqAsker::Whole, wholes[w++].second, place);
        heads[kWhole] = wholeHead();
        break;
      case kWord:
        placed(jtqAsker::Word, c++, place);
        heads[kWord] = wordHead();
        break;
      default:
        placed(jtqAsker::Note, noteAsker(n++), place);
        heads[kNote] = noteHead();
        break;
    }
    choose();
  }

 private:
  static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
  static constexpr std::size_t kWhole = 0, kWord = 1, kNote = 2;

  // The notes' keys: (word << shift) | c, or c alone when some word does
  // not fit above c (`packed` false), then sorted by noteOf.
  void sortNotes() {
    shift = bitWidth(compacts);
    packed = shift < 64;
    std::uint64_t highest = 0;
    bool inOrder = true;
    std::int64_t last = -1;
    for (std::size_t at = 0; at < compacts; ++at) {
      const std::int64_t word = noteOf(at);
      if (word < 0) continue;
      inOrder = inOrder && word >= last;
      last = word;
      const auto unsignedWord = static_cast<std::uint64_t>(word);
      if (packed && (unsignedWord >> (64 - shift)) != 0) {
        // A word too high to share a key with c: the keys become c alone.
        for (std::uint64_t& key : notes) key &= (std::uint64_t{1} << shift) - 1;
        packed = false;
      }
      highest = std::max(highest, unsignedWord);
      notes.push_back(packed ? unsignedWord << shift | at : at);
    }
    if (inOrder) return;
    if (packed) {
      sortByBitsFrom(notes, shift, bitWidth(highest));
      return;
    }
    std::stable_sort(notes.begin(), notes.end(), [&](std::uint64_t a, std::uint64_t b) {
      return noteOf(static_cast<std::size_t>(a)) < noteOf(static_cast<std::size_t>(b));
    });
  }

  std::size_t noteAsker(std::size_t k) const {
    return static_cast<std::size_t>(packed ? notes[k] & ((std::uint64_t{1} << shift) - 1)
                                           : notes[k]);
  }

  std::int64_t wholeHead() const { return w < wholes.size() ? wholes[w].first : kNone; }

  // The next compact finding's word, past those that name none.
  std::int64_t wordHead() {
    for (; c < compacts; ++c) {
      const std::int64_t word = wordOf(c);
      if (word >= 0) return word;
    }
    return kNone;
  }

  std::int64_t noteHead() const {
    if (n == notes.size()) return kNone;
    return packed ? static_cast<std::int64_t>(notes[n] >> shift) : noteOf(noteAsker(n));
  }

  void choose() {
    current = kWhole;
    if (heads[kWord] < heads[current]) current = kWord;
    if (heads[kNote] < heads[current]) current = kNote;
  }

  std::vector<std::pair<std::int64_t, std::size_t>> wholes;  // (word, slot), sorted
  std::size_t compacts;
  WordOf wordOf;
  NoteOf noteOf;
  Placed placed;
  std::vector<std::uint64_t> notes;
  unsigned shift = 0;
  bool packed = true;
  std::size_t w = 0;  // the next of `wholes`
  std::size_t c = 0;  // the next compact finding
  std::size_t n = 0;  // the next of `notes`
  std::int64_t heads[3] = {kNone, kNone, kNone};
  std::size_t current = kWhole;
};

}  // namespace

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
  if (!compact.empty()) {
    jtqSortKey previous = compactKey(0);
    for (std::size_t c = 1; c < compact.size() && compactSorted; ++c) {
      const jtqSortKey key = compactKey(c);
      compactSorted = !(key < previous);
      previous = key;
    }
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
  // The list's index of the compact finding `c`: c and the whole findings
  // before it, those whose compactsBefore is at most c. Asked in no order
  // for the notes, so counted from a table: wholesBelow[b], how many come
  // before the compact finding b << kBlockBits, and then the few whole
  // findings among that block's.
  constexpr unsigned kBlockBits = 8;
  std::vector<std::size_t> wholesBelow;
  if (!compactsBefore.empty()) {
    wholesBelow.resize((compact.size() >> kBlockBits) + 1);
    std::size_t below = 0;
    for (std::size_t b = 0; b < wholesBelow.size(); ++b) {
      while (below < compactsBefore.size() && compactsBefore[below] < (b << kBlockBits)) ++below;
      wholesBelow[b] = below;
    }
  }
  const auto listIndexOf = [&](std::size_t c) {
    if (compactsBefore.empty()) return c;
    std::size_t before = wholesBelow[c >> kBlockBits];
    while (before < compactsBefore.size() && compactsBefore[before] <= c) ++before;
    return c + before;
  };

  // The words that the whole findings ask of each file, in their order:
  // slot i asks asked[file][i]. The script's are asked in the order of the
  // words (jtqScriptAsks) together with the compact findings' words and
  // their notes', of which no list of them all is made.
  std::vector<std::int64_t> asked[2];
  const auto ask = [&](const jtqWordRef& ref) { asked[ref.inModeSource].push_back(ref.word); };
  for (const jtqSortKey& key : wholeKeys) {
    const jtqPendingFinding& finding = pending[key.item];
    ask(finding.at);
    for (const jtqPendingNote& note : finding.notes) ask(note.at);
    for (const jtqPendingNote& edit : finding.fix) ask(edit.at);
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
  places[0].resize(asked[0].size());
  {
    jtqScriptAsks asks(asked[0], compact.size(),
                       [&](std::size_t c) { return compactAt(c, false).word; },
                       [&](std::size_t c) {
                         return compactKindHasNote(compact[c].id) ? compactAt(c, true).word : -1;
                       },
                       [&](jtqAsker asker, std::size_t i, const jtqWordPlace& word) {
                         if (asker == jtqAsker::Whole) {
                           places[0][i] = word;
                           return;
                         }
                         const bool note = asker == jtqAsker::Note;
                         // A word of the load that is the same word of the
                         // file, the usual case: the word's own place, with
                         // no look at the finding's words.
                         findings.placeCompact(
                             listIndexOf(i), note,
                             toFile.place ? placeAt(compactAt(i, note), word)
                                          : jtqPlaceInFile{word.line, word.column, word.length});
                       });
    visitWordPlacesInOrder(script, asks);
  }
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
