/*
 * Checks findUnicodeSpaces over a table of short texts: spacesIn flattens each result to one
 * string, so that a single comparison covers offset, length, code, name and order.
 */
#include "text/unicode_space.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace {

// "OFFSET+LENGTH U+CODE NAME" for each space found.
std::vector<std::string> spacesIn(const std::string& text) {
  std::vector<std::string> shown;
  for (const jtqUnicodeSpace& space : findUnicodeSpaces(text)) {
    char code[16];
    // Pads to four digits, so 0xA0 shows as U+00A0; sixteen bytes hold even eight digits with the
    // prefix and the end.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(space.code));
    shown.push_back(std::to_string(space.offset) + "+" + std::to_string(space.length) + " " +
                    code + " " + space.name);
  }
  return shown;
}

TEST(UnicodeSpaceTest, EachSpaceThatSeparatesNoWords) {
  // A literal is split where a hex digit follows an escape, since "\x89b" would be read as one
  // escape.
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> spaces;
  } cases[] = {
      {"none", "#cat 08:01 Walk", {}},
      {"a no-break space", "Walk\xC2\xA0the", {"4+2 U+00A0 NO-BREAK SPACE"}},
      {"a thin space and an ideographic one", "a\xE2\x80\x89" "b\xE3\x80\x80",
       {"1+3 U+2009 THIN SPACE", "5+3 U+3000 IDEOGRAPHIC SPACE"}},
      {"a narrow no-break space", "08:01\xE2\x80\xAF", {"5+3 U+202F NARROW NO-BREAK SPACE"}},
      {"the byte A0 alone is no character", "a\xA0" "b", {}},
      {"a zero width space is no space separator", "a\xE2\x80\x8B" "b", {}},
      {"among long runs of ASCII", "#cat 08:01 Walk the dog\xC2\xA0" "and then home\xE2\x80\x89",
       {"23+2 U+00A0 NO-BREAK SPACE", "38+3 U+2009 THIN SPACE"}},
      {"a space in the last bytes", "0123456789abcdef01234\xC2\xA0", {"21+2 U+00A0 NO-BREAK SPACE"}},
  };
  for (const Case& c : cases) EXPECT_EQ(spacesIn(c.text), c.spaces) << c.what;
}

}  // namespace
