/*
 * Measures text in terminal columns: displayWidth decodes one sequence at a time and adds the
 * width that codePointWidth finds by binary search in the included table. The search relies on
 * ranges sorted by their first code point and not overlapping.
 */
#include "text/display_width.h"

#include <algorithm>
#include <iterator>

#include "text/utf8_sequence.h"

namespace {

struct jtqWidthRange {
  char32_t first;
  char32_t last;
  int width;
};

#include "text/display_width_table.inc"

}  // namespace

int codePointWidth(char32_t code) {
  const auto* const end = std::end(kDisplayWidthRanges);
  const auto* const found = std::upper_bound(
      std::begin(kDisplayWidthRanges), end, code,
      [](char32_t value, const jtqWidthRange& range) { return value < range.first; });
  // The search stops at the first range starting after the code, so only the range before it can
  // hold the code.
  if (found == std::begin(kDisplayWidthRanges)) return 1;
  const jtqWidthRange& range = *(found - 1);
  return code <= range.last ? range.width : 1;
}

std::int64_t displayWidth(const std::string& text, std::size_t bytes) {
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = std::min(bytes, text.size());
  std::int64_t width = 0;
  for (std::size_t i = 0; i < size;) {
    char32_t code = 0;
    const std::size_t length = decodeUtf8(data + i, size - i, code);
    if (length == 0) {
      // Advancing a single byte lets decoding resume at the next one.
      ++width;
      ++i;
    } else {
      width += codePointWidth(code);
      i += length;
    }
  }
  return width;
}

std::int64_t displayWidth(const std::string& text) { return displayWidth(text, text.size()); }

const char* displayWidthUnicodeVersion() { return kDisplayWidthUnicodeVersion; }
