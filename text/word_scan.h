#ifndef JTQ_TEXT_WORD_SCAN_H_
#define JTQ_TEXT_WORD_SCAN_H_

#include <array>
#include <cstddef>

// The one rule of what a word is, for every reader of the program's texts:
// a word is a maximal run of bytes that are no word separator. The word
// stream of the load, the places that the check gives its findings and the
// editor's layout of a text all find their words with these.

// One entry per byte value: true for the six separators. A table look-up
// per byte is the cheapest test here, cheaper than comparisons; the tests
// below are inline, as the passes make one or two of them a word.
constexpr std::array<bool, 256> makeWordSeparatorTable() {
  std::array<bool, 256> table{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = true;
  return table;
}
inline constexpr std::array<bool, 256> kWordSeparator = makeWordSeparatorTable();

// True for the six bytes that separate words: space, horizontal tab, line
// feed, vertical tab, form feed and carriage return. Every other byte,
// NUL and bytes above 127 included, belongs to a word.
inline bool isWordSeparator(char c) { return kWordSeparator[static_cast<unsigned char>(c)]; }

// The offset of the first byte from `from` on, up to `end`, that is no
// separator: where the next word starts, or `end` when none starts before
// it.
inline std::size_t skipSeparators(const char* data, std::size_t from, std::size_t end) {
  while (from < end && isWordSeparator(data[from])) ++from;
  return from;
}

// The offset of the first separator from `from` on, up to `end`: where the
// word that goes on at `from` stops, or `end` when it goes on past it.
inline std::size_t skipWordBytes(const char* data, std::size_t from, std::size_t end) {
  while (from < end && !isWordSeparator(data[from])) ++from;
  return from;
}

// How many words start in the bytes from `from` to `end`: the bytes that
// are no separator and follow a separator, or follow the start when
// `afterSeparator` is true (the bytes before `from` ended with a separator,
// or there are none). Sets `afterSeparator` for the bytes that follow.
// Branch-free, one look-up and one addition a byte: for a pass that only
// counts.
std::size_t countWordStarts(const char* data, std::size_t from, std::size_t end, bool& afterSeparator);

// What a crossing of bytes met: how many words started in them, and how
// many line feeds they hold, the last at `lastLineFeed` (when there is one).
struct jtqCrossedBytes {
  std::size_t words = 0;
  std::size_t lineFeeds = 0;
  std::size_t lastLineFeed = 0;
};

// Crosses the bytes from `from` up to `end` until `most` words have started
// in them and another is about to: stops at that word's first byte, or at
// `end`. `afterSeparator`, as for countWordStarts, tells whether a word
// may start at `from`, and is set for the bytes after the stop. Adds what
// it met to `crossed`. Branch-free but for the stop: for a pass that looks
// for words far apart and need not stop at the words between them.
std::size_t crossWords(const char* data, std::size_t from, std::size_t end, std::size_t most,
                       bool& afterSeparator, jtqCrossedBytes& crossed);

#endif  // JTQ_TEXT_WORD_SCAN_H_
