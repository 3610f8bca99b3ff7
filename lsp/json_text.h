#ifndef JTQ_LSP_JSON_TEXT_H_
#define JTQ_LSP_JSON_TEXT_H_

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// JSON written as text, straight into a string, for the server's large
// answers (a diagnostic for each of a quarter million findings): no tree
// of values is built and freed. Each piece is written exactly as
// writeFrame's dump writes the same value, so that an answer reads the
// same byte for byte whichever way it was made.

// Appends JSON text to a string that it takes over for its lifetime: the
// string's whole memory is room to write in, so that each piece is copied
// with one comparison and no call into the string; once the writer is
// gone, the string holds its first `from` bytes (all of them when not
// given) and what was written after them, and keeps its memory for the
// next writer.
class jtqJsonWriter {
 public:
  explicit jtqJsonWriter(std::string& text) : jtqJsonWriter(text, text.size()) {}
  jtqJsonWriter(std::string& text, std::size_t from) : text(text), used(std::min(from, text.size())) {
    text.resize(text.capacity());
  }
  ~jtqJsonWriter() { text.resize(used); }
  jtqJsonWriter(const jtqJsonWriter&) = delete;
  jtqJsonWriter& operator=(const jtqJsonWriter&) = delete;

  // Appends `piece` as it is: text that is JSON already.
  void raw(std::string_view piece) {
    room(piece.size());
    std::memcpy(&text[used], piece.data(), piece.size());
    used += piece.size();
  }
  void raw(char c) {
    room(1);
    text[used++] = c;
  }

  // Appends `value` as a JSON string: quoted, with '"', '\' and control
  // characters escaped as dump escapes them, and invalid UTF-8 replaced by
  // U+FFFD as dump replaces it.
  void string(std::string_view value);

  // Appends `value` as a JSON string, as string() would, when each of its
  // bytes is printable ASCII (0x20 to 0x7E), and gives true; else appends
  // nothing and gives false.
  bool printableString(std::string_view value);

  // Appends `value` as a JSON number.
  void number(std::int64_t value) {
    room(kLongestNumber);
    char* const at = &text[used];
    used += static_cast<std::size_t>(std::to_chars(at, at + kLongestNumber, value).ptr - at);
  }

  // The bytes written since the string was taken over, and before.
  std::size_t size() const { return used; }

  // Makes room for `more` bytes past what is written; raw(), string() and
  // number() make their own.
  void room(std::size_t more) {
    if (more > text.size() - used) grow(more);
  }

 private:
  static constexpr std::size_t kLongestNumber = 20;  // "-9223372036854775808"

  void grow(std::size_t more);
  // Appends `value` quoted and escaped and gives true; or appends nothing
  // and gives false when it holds a byte above 0x7F, or when
  // `printableOnly` and a byte below 0x20 or 0x7F.
  template <bool printableOnly>
  bool quoted(std::string_view value);

  std::string& text;
  std::size_t used;
};

// Appends `value` to `out` as jtqJsonWriter::string does.
void appendJsonString(std::string& out, std::string_view value);

// Appends `value` to `out` as a JSON number.
void appendJsonNumber(std::string& out, std::int64_t value);

#endif  // JTQ_LSP_JSON_TEXT_H_
