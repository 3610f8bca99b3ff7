#include "text/word_places.h"

#include <algorithm>

#include "text/word_stream.h"

std::vector<jtqWordPlace> findWordPlaces(const jtqTextSource& source,
                                         const std::vector<std::int64_t>& indexes) {
  std::vector<jtqWordPlace> places(indexes.size());
  // The asked places in the order of their words, so one pass fills them.
  std::vector<std::size_t> order(indexes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return indexes[a] < indexes[b]; });
  std::size_t next = 0;
  while (next < order.size() && indexes[order[next]] < 0) ++next;
  if (next == order.size()) return places;

  // Opened as the word passes open it, so that both see the same bytes.
  jtqTextReader reader;
  if (!reader.open(source)) return places;

  const char* buffer = nullptr;
  std::size_t got = 0;
  std::int64_t word = -1;  // the index of the word begun last
  std::int64_t line = 1;
  std::int64_t column = 0;  // of the byte just read
  bool afterSeparator = true;
  // The asked places of the word being read, order[open..next), whose
  // lengths grow with each of its bytes.
  std::size_t open = next;
  while ((next < order.size() || open < next) && reader.read(buffer, got)) {
    for (std::size_t i = 0; i < got && (next < order.size() || open < next); ++i) {
      const char c = buffer[i];
      ++column;
      const bool separator = isWordSeparator(c);
      if (separator) {
        open = next;
      } else if (afterSeparator) {
        ++word;
        while (next < order.size() && indexes[order[next]] == word) {
          places[order[next]] = jtqWordPlace{line, column, 0};
          ++next;
        }
      }
      for (std::size_t k = open; k < next && !separator; ++k) ++places[order[k]].length;
      afterSeparator = separator;
      if (c == '\n') {
        ++line;
        column = 0;
      }
    }
  }
  return places;
}
