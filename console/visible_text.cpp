#include "console/visible_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

// Whether `byte` is printable ASCII (0x20 to 0x7E), which stays as it is
// in every character set.
bool isPrintableByte(char byte) { return byte >= 0x20 && byte < 0x7f; }

// The high bit of each of the eight bytes at `bytes` that is not printable
// ASCII (0x20 to 0x7E): above 127, below 0x20 or DEL; 0 when all are.
std::uint64_t unprintableBits(const char* bytes) {
  std::uint64_t x = 0;
  std::memcpy(&x, bytes, sizeof x);
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const std::uint64_t below = (x - kOnes * 0x20) & ~x & kHighs;  // a byte below 0x20
  const std::uint64_t y = x ^ (kOnes * 0x7F);
  const std::uint64_t del = (y - kOnes) & ~y & kHighs;  // a byte equal to 0x7F
  return (x & kHighs) | below | del;
}

// Whether the 32 bytes at `bytes` are all printable ASCII: four blocks
// of eight tested together, with one branch.
bool isPrintableBlock(const char* bytes) {
  return (unprintableBits(bytes) | unprintableBits(bytes + 8) | unprintableBits(bytes + 16) |
          unprintableBits(bytes + 24)) == 0;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at `text[at]`, whose first
// byte is above 127, or 0 when none starts there (a stray continuation, an
// overlong form, a surrogate, a value past U+10FFFF, a character cut short)
// or when it is one of the C1 controls U+0080 to U+009F.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
  };
  const unsigned char first = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    if (first == 0xC2) low = 0xA0;  // U+0080 to U+009F are the C1 controls
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
  }
  return length;
}

// How many bytes from `text[at]` stay as they are: 0 when the byte there is
// to be escaped.
std::size_t keptAt(std::string_view text, std::size_t at, jtqCharset charset) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (isControl(byte)) return 0;
  if (byte < 0x80) return 1;
  switch (charset) {
    case jtqCharset::Ascii:
      return 0;
    case jtqCharset::EightBit:
      return byte >= 0xA0 ? 1 : 0;
    case jtqCharset::CodePage:
      return 1;
    case jtqCharset::Utf8:
      return utf8Length(text, at);
  }
  return 0;
}

}  // namespace

bool isVisibleText(std::string_view text, jtqCharset charset) {
  const char* const bytes = text.data();
  const std::size_t size = text.size();
  for (std::size_t at = 0; at < size;) {
    while (at + 32 <= size && isPrintableBlock(bytes + at)) at += 32;
    while (at + 8 <= size && unprintableBits(bytes + at) == 0) at += 8;
    // The last few bytes, and those after a block that is not all
    // printable: a byte at a time, the character sets asked only above 127
    // or at a control.
    while (at < size && isPrintableByte(bytes[at])) ++at;
    if (at == size) break;
    const std::size_t kept = keptAt(text, at, charset);
    if (kept == 0) return false;
    at += kept;
  }
  return true;
}

void appendVisibleText(std::string& out, std::string_view text, jtqCharset charset) {
  if (isVisibleText(text, charset)) {
    out.append(text);
    return;
  }
  static const char kHex[] = "0123456789ABCDEF";
  out.reserve(out.size() + text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t kept = keptAt(text, at, charset);
    if (kept > 0) {
      out.append(text, at, kept);
      at += kept;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
    ++at;
  }
}

std::string visibleText(std::string_view text, jtqCharset charset) {
  std::string out;
  appendVisibleText(out, text, charset);
  return out;
}

void makeVisibleFrom(std::string& text, std::size_t from, jtqCharset charset) {
  if (isVisibleText(std::string_view(text).substr(from), charset)) return;
  const std::string raw = text.substr(from);
  text.resize(from);
  appendVisibleText(text, raw, charset);
}

std::size_t visiblePieceLength(std::string_view text, std::size_t at, jtqCharset charset) {
  const std::size_t kept = keptAt(text, at, charset);
  return kept > 0 ? kept : 1;
}

bool localeIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string text;
    for (const char* c = value; *c != '\0'; ++c) {
      if (*c != '-' && *c != '_') text += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    }
    return text.find("utf8") != std::string::npos;
  }
  return false;
}
