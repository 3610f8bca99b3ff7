#include "text/word_scan.h"

#include <cstdint>
#include <cstring>

std::size_t countWordStarts(const char* data, std::size_t from, std::size_t end, bool& afterSeparator) {
  std::size_t starts = 0;
  bool previous = afterSeparator;
  for (std::size_t i = from; i < end; ++i) {
    const bool separator = isWordSeparator(data[i]);
    starts += static_cast<std::size_t>(previous & !separator);
    previous = separator;
  }
  afterSeparator = previous;
  return starts;
}

namespace {

// Eight bytes at a time: each byte's test gives its high bit, the other
// bits clear, with no carry from one byte to the next.
constexpr std::uint64_t kEachByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;

// The eight bytes at `p`, the first in the lowest byte, on any machine: one
// load where the machine is little-endian, as those the program is built
// for are.
std::uint64_t eightBytes(const char* p) {
  std::uint64_t bytes = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(&bytes, p, sizeof bytes);
#else
  for (int k = 7; k >= 0; --k) bytes = bytes << 8 | static_cast<unsigned char>(p[k]);
#endif
  return bytes;
}

// The bytes of `bytes` that equal `value`.
std::uint64_t bytesEqualTo(std::uint64_t bytes, unsigned char value) {
  const std::uint64_t x = bytes ^ (kEachByte * value);
  return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

// The bytes of `bytes` that are separators: a space, or a byte from 9 (tab)
// to 13 (carriage return).
std::uint64_t separatorBytes(std::uint64_t bytes) {
  const std::uint64_t low = bytes & kLowBits;
  const std::uint64_t fromTab = (low + kEachByte * (0x80 - '\t')) & kHighBits;
  const std::uint64_t pastReturn = (low + kEachByte * (0x80 - '\r' - 1)) & kHighBits;
  return bytesEqualTo(bytes, ' ') | (fromTab & ~pastReturn & ~bytes & kHighBits);
}

// How many bytes' high bits `bits`, which has no other, holds: their sum
// in the top byte of one product.
std::size_t highBitCount(std::uint64_t bits) {
  return static_cast<std::size_t>(((bits >> 7) * kEachByte) >> 56);
}

// The index of the last byte whose high bit `bits` has; there must be one.
std::size_t lastByteOf(std::uint64_t bits) {
  std::size_t k = 7;
  while ((bits >> (8 * k + 7) & 1u) == 0) --k;
  return k;
}

}  // namespace

std::size_t crossWords(const char* data, std::size_t from, std::size_t end, std::size_t most,
                       bool& afterSeparator, jtqCrossedBytes& crossed) {
  std::size_t words = 0;
  std::size_t lineFeeds = 0;
  std::size_t lastLineFeed = crossed.lastLineFeed;
  bool previous = afterSeparator;
  std::size_t i = from;
  // Eight bytes at a time while the word to stop at starts after them.
  for (; i + 8 <= end; i += 8) {
    const std::uint64_t bytes = eightBytes(data + i);
    const std::uint64_t separators = separatorBytes(bytes);
    const std::uint64_t after = separators << 8 | (previous ? 0x80u : 0u);
    const std::size_t starts = highBitCount(after & ~separators & kHighBits);
    if (words + starts > most) break;
    words += starts;
    const std::uint64_t feeds = bytesEqualTo(bytes, '\n');
    if (feeds != 0) {
      lineFeeds += highBitCount(feeds);
      lastLineFeed = i + lastByteOf(feeds);
    }
    previous = (separators >> 63) != 0;
  }
  // Then a byte at a time, up to the stop.
  for (; i < end; ++i) {
    const bool separator = isWordSeparator(data[i]);
    const bool starts = previous & !separator;
    if (starts & (words == most)) break;
    words += static_cast<std::size_t>(starts);
    const bool feed = data[i] == '\n';
    lineFeeds += static_cast<std::size_t>(feed);
    lastLineFeed = feed ? i : lastLineFeed;
    previous = separator;
  }
  afterSeparator = previous;
  crossed.words += words;
  crossed.lineFeeds += lineFeeds;
  crossed.lastLineFeed = lastLineFeed;
  return i;
}
