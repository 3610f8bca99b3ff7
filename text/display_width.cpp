#include "text/display_width.h"

#include <algorithm>
#include <iterator>

namespace {

struct jtqWidthRange {
  char32_t first;
  char32_t last;
  int width;
};

#include "text/display_width_table.inc"

// The length of the well-formed UTF-8 sequence at `at` (of `left` bytes),
// its code point in `code`; 0 when no well-formed sequence begins there.
std::size_t decodeUtf8(const unsigned char* at, std::size_t left, char32_t& code) {
  const unsigned char lead = at[0];
  std::size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    least = 0x10000;
  } else {
    return 0;
  }
  if (left < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((at[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (at[i] & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

int codePointWidth(char32_t code) {
  const auto* const end = std::end(kDisplayWidthRanges);
  const auto* const found = std::upper_bound(
      std::begin(kDisplayWidthRanges), end, code,
      [](char32_t value, const jtqWidthRange& range) { return value < range.first; });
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
