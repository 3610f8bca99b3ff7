#include "text/word_places.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "text/byte_order_mark.h"
#include "text/word_stream.h"

namespace {
constexpr std::size_t kReadSize = 1 << 16;
}  // namespace

std::vector<jtqWordPlace> findWordPlaces(const char* name, const std::vector<std::int64_t>& indexes) {
  std::vector<jtqWordPlace> places(indexes.size());
  // The asked places in the order of their words, so one pass fills them.
  std::vector<std::size_t> order(indexes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return indexes[a] < indexes[b]; });
  std::size_t next = 0;
  while (next < order.size() && indexes[order[next]] < 0) ++next;
  if (next == order.size() || name == nullptr) return places;

  std::error_code error;
  if (std::filesystem::is_directory(name, error)) return places;
  // Opened as the word passes open it, so that both see the same bytes.
  std::ifstream file(name, std::ios::in);
  if (!file.is_open()) return places;

  std::vector<char> buffer(kReadSize);
  std::int64_t word = -1;  // the index of the word begun last
  std::int64_t line = 1;
  std::int64_t column = 0;  // of the byte just read
  bool afterSeparator = true;
  // The asked places of the word being read, order[open..next), whose
  // lengths grow with each of its bytes.
  std::size_t open = next;
  bool first = true;
  while ((next < order.size() || open < next) && file) {
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(file.gcount());
    std::size_t i = 0;
    // The word passes skip a byte-order mark at the start; its bytes still
    // count in line 1's columns.
    if (first && startsWithByteOrderMark(buffer.data(), got)) {
      i = kUtf8ByteOrderMarkSize;
      column = static_cast<std::int64_t>(i);
    }
    first = false;
    for (; i < got && (next < order.size() || open < next); ++i) {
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
