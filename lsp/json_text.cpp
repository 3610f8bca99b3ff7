#include "lsp/json_text.h"

#include <nlohmann/json.hpp>

namespace {

// What a byte is in a JSON string.
enum jtqByteClass : unsigned char {
  kPlain = 0,    // printable ASCII that stands for itself
  kEscaped = 1,  // '"' and '\': a backslash before it
  kControl = 2,  // below 0x20: a named or a \u escape
  kDelete = 3,   // 0x7F: stands for itself, but is no printable ASCII
  kBeyond = 4,   // above 0x7F: part of UTF-8, or not
};

struct jtqByteClasses {
  unsigned char of[256] = {};
  jtqByteClasses() {
    for (int c = 0; c < 0x20; ++c) of[c] = kControl;
    of[static_cast<unsigned char>('"')] = kEscaped;
    of[static_cast<unsigned char>('\\')] = kEscaped;
    of[0x7F] = kDelete;
    for (int c = 0x80; c < 0x100; ++c) of[c] = kBeyond;
  }
};
const jtqByteClasses kByteClasses;

// Eight bytes at a time: whether a word holds a byte below 0x20, '"', '\',
// one above 0x7F, or (when `printableOnly`) 0x7F. Each test is exact for
// the word as a whole, which is all that is asked.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

constexpr std::uint64_t anyZeroByte(std::uint64_t v) { return (v - kOnes) & ~v & kHighs; }
constexpr std::uint64_t anyByteBelow(std::uint64_t v, unsigned char n) {
  return (v - kOnes * n) & ~v & kHighs;
}

template <bool printableOnly>
bool isPlainWord(std::uint64_t v) {
  std::uint64_t special = anyByteBelow(v, 0x20) | (v & kHighs) | anyZeroByte(v ^ (kOnes * '"')) |
                          anyZeroByte(v ^ (kOnes * '\\'));
  if (printableOnly) special |= anyZeroByte(v ^ (kOnes * 0x7F));
  return special == 0;
}

// Writes the escape of the control character `c` at `out`, as dump writes
// it; gives the end of what it wrote.
char* escapeControl(char* out, char c) {
  static const char kHex[] = "0123456789abcdef";
  *out++ = '\\';
  switch (c) {
    case '\b': *out++ = 'b'; break;
    case '\f': *out++ = 'f'; break;
    case '\n': *out++ = 'n'; break;
    case '\r': *out++ = 'r'; break;
    case '\t': *out++ = 't'; break;
    default:
      *out++ = 'u';
      *out++ = '0';
      *out++ = '0';
      *out++ = kHex[(c >> 4) & 0xF];
      *out++ = kHex[c & 0xF];
  }
  return out;
}

}  // namespace

void jtqJsonWriter::grow(std::size_t more) {
  text.resize(std::max(used + more, text.size() + text.size() / 2 + 64));
}

template <bool printableOnly>
bool jtqJsonWriter::quoted(std::string_view value) {
  // The most a byte becomes is six ("\u001f"); a plain word is stored
  // whole, eight bytes at once.
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  room(value.size() * 6 + 2 + kWord);
  char* out = &text[used];
  *out++ = '"';
  const char* in = value.data();
  const char* const end = in + value.size();
  while (in < end) {
    if (end - in >= static_cast<std::ptrdiff_t>(kWord)) {
      std::uint64_t word;
      std::memcpy(&word, in, kWord);
      if (isPlainWord<printableOnly>(word)) {
        std::memcpy(out, &word, kWord);
        out += kWord;
        in += kWord;
        continue;
      }
    }
    // A word that holds a byte to look at, or the last few: one by one.
    for (const char* const stop = std::min(in + kWord, end); in < stop; ++in) {
      const char c = *in;
      switch (kByteClasses.of[static_cast<unsigned char>(c)]) {
        case kPlain:
          *out++ = c;
          break;
        case kEscaped:
          *out++ = '\\';
          *out++ = c;
          break;
        case kDelete:
          if (printableOnly) return false;
          *out++ = c;
          break;
        case kControl:
          if (printableOnly) return false;
          out = escapeControl(out, c);
          break;
        default:
          return false;
      }
    }
  }
  *out++ = '"';
  used = static_cast<std::size_t>(out - &text[0]);
  return true;
}

void jtqJsonWriter::string(std::string_view value) {
  if (quoted<false>(value)) return;
  // Text beyond ASCII is rare in findings: let dump itself check and
  // replace its UTF-8.
  raw(nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool jtqJsonWriter::printableString(std::string_view value) { return quoted<true>(value); }

void appendJsonString(std::string& out, std::string_view value) {
  jtqJsonWriter(out).string(value);
}

void appendJsonNumber(std::string& out, std::int64_t value) { jtqJsonWriter(out).number(value); }
