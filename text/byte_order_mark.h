#ifndef JTQ_TEXT_BYTE_ORDER_MARK_H_
#define JTQ_TEXT_BYTE_ORDER_MARK_H_

#include <cstddef>

// The UTF-8 byte-order mark, U+FEFF, as Windows editors write it at the
// start of a file. One at the very start of a script or a mode source is
// no part of its first word: the word passes skip it, and the places of
// words still count its bytes in the columns of line 1.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kUtf8ByteOrderMarkSize = sizeof kUtf8ByteOrderMark - 1;

// Whether the `size` bytes at `data` begin with the byte-order mark.
bool startsWithByteOrderMark(const char* data, std::size_t size);

#endif  // JTQ_TEXT_BYTE_ORDER_MARK_H_
