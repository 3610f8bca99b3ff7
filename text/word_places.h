#ifndef JTQ_TEXT_WORD_PLACES_H_
#define JTQ_TEXT_WORD_PLACES_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "text/text_source.h"

// Where a word begins in its file: the line (line feeds counted, from 1)
// and the column (bytes from the line's start, from 1; a tab is one byte,
// and a carriage return before a line feed changes no word's column); and
// the word's length in bytes.
struct jtqWordPlace {
  std::int64_t line = 0;
  std::int64_t column = 0;
  std::int64_t length = 0;
  bool found() const { return line > 0; }
};

// The places of the words numbered `indexes` (from 0, counted exactly as
// jtqWordStream counts them) in the text `source`, in the order asked. A
// word that the text does not hold, or a file that cannot be read, gives a
// place that is not found(). One pass over the text, up to the highest
// index; nothing of it is kept for a run, which never needs a word's place.
std::vector<jtqWordPlace> findWordPlaces(const jtqTextSource& source,
                                         const std::vector<std::int64_t>& indexes);

// The same places given to `found` as each word's place is known, kept by
// none: found(slot, place) for each slot of `indexes` whose word the text
// holds (slot i asks for the word indexes[i]), in the order of the words
// and, for the slots of one word, in slot order. A word that the text does
// not hold gives no call, nor does a text that cannot be read. For a
// reader that puts the places where they go, with no list of them all.
using jtqWordPlaceVisit = std::function<void(std::size_t slot, const jtqWordPlace& place)>;
void visitWordPlaces(const jtqTextSource& source, const std::vector<std::int64_t>& indexes,
                     const jtqWordPlaceVisit& found);

// Words asked one after the other in the order of the words, for a reader
// that has them in that order already and keeps no list of them all.
class jtqWordsAsked {
 public:
  virtual ~jtqWordsAsked() = default;
  // The index of the word asked next (counted as jtqWordStream counts
  // them), never lower than the one asked before it; negative once every
  // word has been asked.
  virtual std::int64_t next() const = 0;
  // The word that next() names is at `place`: that ask is answered, and
  // next() names the one after it.
  virtual void answer(const jtqWordPlace& place) = 0;
};

// Answers the words of `asked` with their places in `source`, in one pass
// over the text up to the last word asked, each once its word ends. The
// asks of a word that the text does not hold, and all of them when the
// text cannot be read, are left unanswered.
void visitWordPlacesInOrder(const jtqTextSource& source, jtqWordsAsked& asked);

#endif  // JTQ_TEXT_WORD_PLACES_H_
