#ifndef JTQ_TEXT_UTF8_SEQUENCE_H_
#define JTQ_TEXT_UTF8_SEQUENCE_H_

#include <cstddef>

// The length of the well-formed UTF-8 sequence at `at`, of which `left`
// bytes are there to read, with its code point in `code`; 0 when no
// well-formed sequence begins there (a stray continuation byte, a
// truncated or overlong sequence, a surrogate, a value past U+10FFFF).
std::size_t decodeUtf8(const unsigned char* at, std::size_t left, char32_t& code);

#endif  // JTQ_TEXT_UTF8_SEQUENCE_H_
