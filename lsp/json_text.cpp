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

// Eight bytes at a time: which bytes of a word are below 0x20, '"', '\',
// above 0x7F, or (when `printableOnly`) 0x7F.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

constexpr std::uint64_t anyZeroByte(std::uint64_t v) { return (v - kOnes) & ~v & kHighs; }
constexpr std::uint64_t anyByteBelow(std::uint64_t v, unsigned char n) {
  return (v - kOnes * n) & ~v & kHighs;
}

// The bytes of a word that need a look, each marked by its high bit. The
// lowest mark is exact (a mark above it may be false, from a borrow), which
// is all that is asked: where the first byte to look at is.
template <bool printableOnly>
std::uint64_t specialBytes(std::uint64_t v) {
  std::uint64_t special = anyByteBelow(v, 0x20) | (v & kHighs) | anyZeroByte(v ^ (kOnes * '"')) |
                          anyZeroByte(v ^ (kOnes * '\\'));
  if (printableOnly) special |= anyZeroByte(v ^ (kOnes * 0x7F));
  return special;
}

// How many bytes of `word`, read from `in`, come before the first that
// `special` (not 0) marks.
std::size_t plainBytesBefore(std::uint64_t special, const char* in) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  (void)in;
  return static_cast<std::size_t>(__builtin_ctzll(special)) / 8;
#else
  (void)special;
  std::size_t plain = 0;
  while (kByteClasses.of[static_cast<unsigned char>(in[plain])] == kPlain) ++plain;
  return plain;
#endif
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
  // The most a byte becomes is six ("\u001f"); a word is stored whole,
  // eight bytes at once, even where only its first bytes are plain.
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  room(value.size() * 6 + 2 + kWord);
  char* out = text.data() + used;
  *out++ = '"';
  const char* in = value.data();
  const char* const end = in + value.size();
  while (in < end) {
    if (end - in >= static_cast<std::ptrdiff_t>(kWord)) {
      // Eight bytes at a time up to the first byte that needs a look:
      // most words of a message hold none, the others mostly one quote.
      std::uint64_t word;
      std::memcpy(&word, in, kWord);
      std::memcpy(out, &word, kWord);
      const std::uint64_t special = specialBytes<printableOnly>(word);
      if (special == 0) {
        out += kWord;
        in += kWord;
        continue;
      }
      const std::size_t plain = plainBytesBefore(special, in);
      out += plain;
      in += plain;
    }
    // The byte that needs a look, or one of the last few.
    const char c = *in++;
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
  *out++ = '"';
  used = static_cast<std::size_t>(out - text.data());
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
  jtqJsonBytes text;
  jtqJsonWriter(text).string(value);
  out.append(text.data(), text.size());
}

void appendJsonNumber(std::string& out, std::int64_t value) {
  jtqJsonBytes text;
  jtqJsonWriter(text).number(value);
  out.append(text.data(), text.size());
}
