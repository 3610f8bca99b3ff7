#ifndef JTQ_TEXT_DISPLAY_WIDTH_H_
#define JTQ_TEXT_DISPLAY_WIDTH_H_

#include <cstdint>
#include <string>

// The columns that a terminal gives a code point, after the Unicode
// Character Database (text/display_width_table.inc, generated from it):
// 2 for East Asian Wide and Fullwidth characters and for emoji presented
// as emoji, 0 for combining marks and zero-width characters, 1 for every
// other one, controls included (whoever shows them shows them as one).
int codePointWidth(char32_t code);

// The columns that the UTF-8 text `text` takes on a terminal: the sum of
// its code points' widths. A byte that begins no well-formed UTF-8
// sequence (a stray continuation byte, a truncated or overlong sequence, a
// surrogate) takes one column, as it does shown in its place.
std::int64_t displayWidth(const std::string& text);

// The same for the first `bytes` bytes of `text`; a sequence that those
// bytes cut short counts as its bytes.
std::int64_t displayWidth(const std::string& text, std::size_t bytes);

// The version of the Unicode Character Database that the table was made
// from, e.g. "15.0.0".
const char* displayWidthUnicodeVersion();

#endif  // JTQ_TEXT_DISPLAY_WIDTH_H_
