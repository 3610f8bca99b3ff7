#ifndef JTQ_TEXT_WORD_PLACES_H_
#define JTQ_TEXT_WORD_PLACES_H_

#include <cstdint>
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

#endif  // JTQ_TEXT_WORD_PLACES_H_
