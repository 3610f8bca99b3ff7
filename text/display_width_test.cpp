/*
 * Checks terminal column widths at three levels: single code points, whole UTF-8 strings, and
 * prefixes cut at a byte count. The first two run through tables whose rows carry a description,
 * printed when a row fails.
 */
#include "text/display_width.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(DisplayWidthTest, CodePointsTakeTheColumnsOfTheUnicodeTables) {
  struct Case {
    const char* what;
    char32_t code;
    int width;
  } cases[] = {
      {"ASCII letter", U'a', 1},
      {"a control", U'\t', 1},
      {"Latin-1 letter", 0xE9, 1},
      {"no-break space", 0xA0, 1},
      {"soft hyphen, drawn", 0xAD, 1},
      {"combining acute accent", 0x301, 0},
      {"combining enclosing circle", 0x20DD, 0},
      {"zero width space", 0x200B, 0},
      {"zero width joiner", 0x200D, 0},
      {"byte-order mark", 0xFEFF, 0},
      {"Hangul vowel jamo", 0x1161, 0},
      {"Hangul leading jamo", 0x1100, 2},
      {"Hangul syllable", 0xAC00, 2},
      {"CJK ideograph", 0x4E2D, 2},
      {"unassigned in the CJK block", 0x9FFF, 2},
      {"plane 2 ideograph", 0x20000, 2},
      {"ideographic space", 0x3000, 2},
      {"fullwidth A", 0xFF21, 2},
      {"halfwidth katakana", 0xFF76, 1},
      {"grinning face", 0x1F600, 2},
      {"watch, emoji presentation", 0x231A, 2},
      {"black heart, text presentation", 0x2764, 1},
      {"Greek letter, ambiguous", 0x3B1, 1},
      {"last code point", 0x10FFFF, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(codePointWidth(c.code), c.width) << c.what;
}

// Malformed input must cost one column a byte, not the width of what it would decode to: the
// overlong F0 84 B8 AD would give U+4E2D, two columns, but counts as 4. Widths count columns, not
// bytes: the two ideographs take six bytes and 4 columns.
TEST(DisplayWidthTest, TextsSumTheirCodePointsAndCountBadBytesAsOne) {
  struct Case {
    const char* what;
    std::string text;
    std::int64_t width;
  } cases[] = {
      {"empty", "", 0},
      {"ASCII", "Eggs", 4},
      {"two-byte letters", "caf\xC3\xA9", 4},
      {"decomposed accent", "cafe\xCC\x81", 4},
      {"CJK", "\xE4\xB8\xAD\xE6\x96\x87", 4},
      {"emoji", "\xF0\x9F\x98\x80!", 3},
      {"stray continuation byte", "a\x80" "b", 3},
      {"truncated sequence", "a\xE4\xB8", 3},
      {"overlong NUL", "\xC0\x80", 2},
      {"overlong e-acute in three bytes", "\xE0\x83\xA9", 3},
      {"overlong CJK ideograph in four bytes", "\xF0\x84\xB8\xAD", 4},
      {"first surrogate", "\xED\xA0\x80", 3},
      {"last surrogate", "\xED\xBF\xBF", 3},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4},
      {"Latin-1 bytes", "caf\xE9", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(displayWidth(c.text), c.width) << c.what;
}

TEST(DisplayWidthTest, APrefixCountsOnlyItsBytes) {
  // The literal is split because a hex escape takes every hex digit after it, and `b` is one. Its
  // five bytes are one letter, a three-byte ideograph and one letter, so the full width is 1 + 2 +
  // 1 = 4.
  const std::string text = "a\xE4\xB8\xAD" "b";
  EXPECT_EQ(displayWidth(text, 0), 0);
  EXPECT_EQ(displayWidth(text, 1), 1);
  EXPECT_EQ(displayWidth(text, 3), 3);  // the ideograph cut short: its two bytes
  EXPECT_EQ(displayWidth(text, 4), 3);
  // A count beyond the five bytes gives the width of the whole text.
  EXPECT_EQ(displayWidth(text, 99), 4);
}

// Only a dot is looked for, so a table made from another Unicode version still passes.
TEST(DisplayWidthTest, TheTableNamesItsUnicodeVersion) {
  const std::string version = displayWidthUnicodeVersion();
  EXPECT_NE(version.find('.'), std::string::npos);
}

}  // namespace
