#ifndef JTQ_LSP_JSON_TEXT_H_
#define JTQ_LSP_JSON_TEXT_H_

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/lendable_memory.h"

// JSON written as text, straight into memory, for the server's large
// answers (a diagnostic for each of a quarter million findings): no tree
// of values is built and freed. Each piece is written exactly as
// writeFrame's dump writes the same value, so that an answer reads the
// same byte for byte whichever way it was made.

// The allocator of jtqJsonBytes: its memory is lendable memory
// (console/lendable_memory.h), so that a large answer may be lent to the
// pipe that carries it rather than copied (writeFrameLending); and an
// element made with no value is default-initialised, so that a char is
// left as the memory holds it instead of being zero-filled.
template <typename T>
struct jtqUnfilledAllocator {
  using value_type = T;

  jtqUnfilledAllocator() noexcept = default;
  template <typename U>
  jtqUnfilledAllocator(const jtqUnfilledAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(allocateLendable(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { freeLendable(p, n * sizeof(T)); }

  template <typename U>
  void construct(U* p) noexcept(noexcept(U())) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const jtqUnfilledAllocator<U>&) const noexcept { return true; }
  template <typename U>
  bool operator!=(const jtqUnfilledAllocator<U>&) const noexcept { return false; }
};

// Bytes of JSON text that a jtqJsonWriter writes into: growing them to
// their capacity costs no fill, so that a writer takes over all their
// memory as room at no cost, however large a kept buffer is.
using jtqJsonBytes = std::vector<char, jtqUnfilledAllocator<char>>;

// The text of `bytes`, as a string.
inline std::string jsonTextOf(const jtqJsonBytes& bytes) { return {bytes.data(), bytes.size()}; }

// Appends JSON text to bytes that it takes over for its lifetime: their
// whole memory is room to write in, so that each piece is copied with one
// comparison and no call into the vector; once the writer is gone, the
// bytes are their first `from` (all of them when not given) and what was
// written after them, and keep their memory for the next writer.
class jtqJsonWriter {
 public:
  explicit jtqJsonWriter(jtqJsonBytes& text) : jtqJsonWriter(text, text.size()) {}
  jtqJsonWriter(jtqJsonBytes& text, std::size_t from) : text(text), used(std::min(from, text.size())) {
    text.resize(text.capacity());
  }
  ~jtqJsonWriter() { text.resize(used); }
  jtqJsonWriter(const jtqJsonWriter&) = delete;
  jtqJsonWriter& operator=(const jtqJsonWriter&) = delete;

  // Appends `piece` as it is: text that is JSON already.
  void raw(std::string_view piece) {
    room(piece.size());
    std::memcpy(text.data() + used, piece.data(), piece.size());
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
    char* const at = text.data() + used;
    used += static_cast<std::size_t>(std::to_chars(at, at + kLongestNumber, value).ptr - at);
  }

  // The bytes written since the bytes were taken over, and before.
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

  jtqJsonBytes& text;
  std::size_t used;
};

// Appends `value` to `out` as jtqJsonWriter::string does.
void appendJsonString(std::string& out, std::string_view value);

// Appends `value` to `out` as a JSON number.
void appendJsonNumber(std::string& out, std::int64_t value);

#endif  // JTQ_LSP_JSON_TEXT_H_
