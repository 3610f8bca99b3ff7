#include "text/word_scan.h"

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

std::size_t skipSeparators(const char* data, std::size_t from, std::size_t end) {
  while (from < end && separatorAt(data + from)) ++from;
  return from;
}

std::size_t skipWordBytes(const char* data, std::size_t from, std::size_t end) {
  while (from < end && !separatorAt(data + from)) ++from;
  return from;
}

std::size_t countWordStarts(const char* data, std::size_t from, std::size_t end, bool& afterSeparator) {
  std::size_t starts = 0;
  bool previous = afterSeparator;
  for (std::size_t i = from; i < end; ++i) {
    const bool separator = separatorAt(data + i);
    starts += static_cast<std::size_t>(previous & !separator);
    previous = separator;
  }
  afterSeparator = previous;
  return starts;
}
