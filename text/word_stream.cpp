#include "text/word_stream.h"

#include <array>

namespace {

// One entry per byte value: true for the six separators. A table look-up
// per byte is the cheapest test here, cheaper than comparisons.
constexpr std::array<bool, 256> makeSeparatorTable() {
  std::array<bool, 256> table{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = true;
  return table;
}
constexpr std::array<bool, 256> kSeparator = makeSeparatorTable();

inline bool separatorAt(const char* p) { return kSeparator[static_cast<unsigned char>(*p)]; }

}  // namespace

bool isWordSeparator(char c) { return separatorAt(&c); }

bool jtqWordStream::open(const jtqTextSource& source) {
  close();
  if (!reader.open(source)) return false;
  stored = 0;
  return true;
}

void jtqWordStream::close() {
  reader.close();
  data = nullptr;
  position = end = 0;
}

bool jtqWordStream::fill() {
  if (position < end) return true;
  position = end = 0;
  return reader.read(data, end);
}

bool jtqWordStream::toWordStart() {
  for (;;) {
    if (!fill()) return false;
    while (position < end && separatorAt(data + position)) ++position;
    if (position < end) return true;
  }
}

bool jtqWordStream::next(std::string& word) {
  if (!toWordStart()) return false;
  std::size_t stop = position;
  while (stop < end && !separatorAt(data + stop)) ++stop;
  // Nearly every word lies wholly in the buffer: one append stores it.
  word.clear();
  word.append(data + position, stop - position);
  position = stop;
  while (position == end && fill()) {
    while (position < end && !separatorAt(data + position)) ++position;
    word.append(data, position);
  }
  ++stored;
  return true;
}

std::int64_t jtqWordStream::skipWords(std::int64_t limit) {
  std::int64_t words = 0;
  // A word starts at every non-separator that follows a separator, or the
  // start of the file. The stream never stands inside a word (next() passes
  // over a word whole), so what came before counts as a separator.
  bool afterSeparator = true;
  while (words < limit && fill()) {
    std::int64_t starts = 0;
    bool previous = afterSeparator;
    // Branch-free: one look-up and one addition per byte.
    for (std::size_t i = position; i < end; ++i) {
      const bool separator = separatorAt(data + i);
      starts += static_cast<std::int64_t>(previous & !separator);
      previous = separator;
    }
    afterSeparator = previous;
    words += starts;
    position = end;
  }
  return words < limit ? words : limit;
}
