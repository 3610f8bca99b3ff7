#ifndef JTQ_TEXT_WORD_SCAN_H_
#define JTQ_TEXT_WORD_SCAN_H_

#include <cstddef>

// The one rule of what a word is, for every reader of the program's texts:
// a word is a maximal run of bytes that are no word separator. The word
// stream of the load, the places that the check gives its findings and the
// editor's layout of a text all find their words with these.

// True for the six bytes that separate words: space, horizontal tab, line
// feed, vertical tab, form feed and carriage return. Every other byte,
// NUL and bytes above 127 included, belongs to a word.
bool isWordSeparator(char c);

// The offset of the first byte from `from` on, up to `end`, that is no
// separator: where the next word starts, or `end` when none starts before
// it.
std::size_t skipSeparators(const char* data, std::size_t from, std::size_t end);

// The offset of the first separator from `from` on, up to `end`: where the
// word that goes on at `from` stops, or `end` when it goes on past it.
std::size_t skipWordBytes(const char* data, std::size_t from, std::size_t end);

// How many words start in the bytes from `from` to `end`: the bytes that
// are no separator and follow a separator, or follow the start when
// `afterSeparator` is true (the bytes before `from` ended with a separator,
// or there are none). Sets `afterSeparator` for the bytes that follow.
// Branch-free, one look-up and one addition a byte: for a pass that only
// counts.
std::size_t countWordStarts(const char* data, std::size_t from, std::size_t end, bool& afterSeparator);

#endif  // JTQ_TEXT_WORD_SCAN_H_
