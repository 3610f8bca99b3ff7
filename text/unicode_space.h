#ifndef JTQ_TEXT_UNICODE_SPACE_H_
#define JTQ_TEXT_UNICODE_SPACE_H_

#include <cstddef>
#include <string>
#include <vector>

// A space character other than the ASCII space (a space separator of the
// Unicode Character Database: U+00A0 NO-BREAK SPACE, U+2009 THIN SPACE,
// U+3000 IDEOGRAPHIC SPACE, ...), found in a text. It is drawn as a blank,
// but only the six ASCII blanks separate words, so a word may hold one.
struct jtqUnicodeSpace {
  std::size_t offset = 0;  // of its first byte in the text
  std::size_t length = 0;  // its bytes in UTF-8
  char32_t code = 0;
  const char* name = "";  // as the database names it, "NO-BREAK SPACE"
};

// Every such space in the UTF-8 text `text`, in order; bytes that are not
// well-formed UTF-8 hold none.
std::vector<jtqUnicodeSpace> findUnicodeSpaces(const std::string& text);

#endif  // JTQ_TEXT_UNICODE_SPACE_H_
