/*
 * Checks that bytes a terminal could obey come out as "\x" and two hex digits while the rest stay,
 * under each of the four character sets. One table of texts goes through the whole-text,
 * appending, in-place and piecewise functions, which must agree on a single expected form. The
 * locale test changes the environment of the running process, so a guard saves the variables
 * before the first change and restores them at its end.
 */
#include "console/visible_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// `text` is a std::string so that a row can hold a NUL byte; where `shown` equals `text`, nothing
// is to be escaped.
struct VisibleCase {
  const char* label;
  std::string text;
  jtqCharset charset;
  std::string shown;
};

TEST(VisibleText, ControlsAreEscapedAndCharactersStay) {
  using C = jtqCharset;
  // The NUL row gives its length, 5, since a string built from the bare literal would end at the
  // NUL. Malformed UTF-8 is escaped a byte at a time: in E0 80 AF the second byte is below the A0
  // that E0 requires, so E0 is escaped alone, then 80 and AF, neither of which can start a
  // character.
  const std::vector<VisibleCase> cases = {
      {"plain text", "Daily Plan 08:00 \\n", C::Ascii, "Daily Plan 08:00 \\n"},
      {"an operating-system command", "\x1b]0;x\x07", C::Utf8, "\\x1B]0;x\\x07"},
      {"a control first, the rest printable", "\aok", C::Utf8, "\\x07ok"},
      {"NUL, the last C0 control and DEL", std::string("a\0b\x1f\x7f", 5), C::Utf8,
       "a\\x00b\\x1F\\x7F"},
      {"the space and tilde around the printable range", " ~", C::Ascii, " ~"},
      {"ASCII: every byte above 127", "\xc3\xa9\xa0", C::Ascii, "\\xC3\\xA9\\xA0"},
      {"ISO 8859: the C1 range only", "\x80\x9b\x9f\xa0\xe9\xff", C::EightBit,
       "\\x80\\x9B\\x9F\xa0\xe9\xff"},
      {"a code page: every byte above 127", "\x80\x9b\xe9", C::CodePage, "\x80\x9b\xe9"},
      {"UTF-8: two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", C::Utf8,
       "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"UTF-8: the C1 controls as characters", "\xc2\x9b\xc2\x80\xc2\xa0", C::Utf8,
       "\\xC2\\x9B\\xC2\\x80\xc2\xa0"},
      {"UTF-8: a stray continuation and a lone lead byte", "\x9b[\xc3", C::Utf8,
       "\\x9B[\\xC3"},
      {"UTF-8: overlong forms", "\xc0\xaf\xe0\x80\xaf\xf0\x80\x80\xaf", C::Utf8,
       "\\xC0\\xAF\\xE0\\x80\\xAF\\xF0\\x80\\x80\\xAF"},
      {"UTF-8: a surrogate and past U+10FFFF", "\xed\xa0\x80\xf4\x90\x80\x80", C::Utf8,
       "\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80"},
      {"UTF-8: the last characters of each length", "\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf",
       C::Utf8, "\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
      {"UTF-8: a character cut short by a control", "\xe2\x82\x1b", C::Utf8,
       "\\xE2\\x82\\x1B"},
  };
  for (const VisibleCase& c : cases) {
    EXPECT_EQ(visibleText(c.text, c.charset), c.shown) << c.label;
    EXPECT_EQ(isVisibleText(c.text, c.charset), c.shown == c.text) << c.label;
    // Appended to a text, or made visible where it was appended, it leaves
    // the bytes before it as they are.
    const std::string before = "\x1b[2J:";
    // The prefix itself holds an ESC, so a function that went over the whole string would turn it
    // into \x1B and fail the comparison.
    std::string appended = before;
    appendVisibleText(appended, c.text, c.charset);
    EXPECT_EQ(appended, before + c.shown) << c.label;
    std::string inPlace = before + c.text;
    makeVisibleFrom(inPlace, before.size(), c.charset);
    EXPECT_EQ(inPlace, before + c.shown) << c.label;
    // Shown piece by piece, the text looks the same: no piece cuts a
    // character, and none joins an escaped byte to a kept one.
    std::string byPieces;
    for (std::size_t at = 0; at < c.text.size();) {
      const std::size_t piece = visiblePieceLength(c.text, at, c.charset);
      // A piece of 0 would leave `at` where it is and the loop would never end, so the test stops
      // here instead.
      ASSERT_GT(piece, 0u) << c.label;
      byPieces += visibleText(c.text.substr(at, piece), c.charset);
      at += piece;
    }
    EXPECT_EQ(byPieces, c.shown) << c.label;
  }
}

TEST(VisibleText, APieceIsOneCharacterOrOneEscapedByte) {
  using C = jtqCharset;
  // E2 82 followed by "!" lacks its third byte, so the piece is the escaped E2 alone. C2 9B is
  // well formed but is a C1 control, so it goes as two pieces of one byte.
  const struct {
    std::string text;
    jtqCharset charset;
    std::size_t piece;
  } cases[] = {
      {"ab", C::Utf8, 1},
      {"\x1b[", C::Utf8, 1},
      {"\xe2\x82\xac!", C::Utf8, 3},
      {"\xf0\x9f\x98\x80", C::Utf8, 4},
      {"\xe2\x82!", C::Utf8, 1},
      {"\xc2\x9b", C::Utf8, 1},
      {"\xc3\xa9", C::Ascii, 1},
      {"\xc3\xa9", C::CodePage, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(visiblePieceLength(c.text, 0, c.charset), c.piece) << visibleText(c.text, C::Ascii);
  }
}

TEST(VisibleText, EachByteOfALongTextIsLookedAt) {
  // A long text is tested in blocks of 32 and of 8 bytes: a control, DEL
  // or a byte above 127 anywhere in one, at either end of it or just past
  // it, is still seen, and the bytes at the edges of the printable range
  // are still kept.
  const std::string printable =
      "Daily-Plan-08:00-Walk 08:30-Breakfast 09:00-Work 12:00-Lunch 18:00-Gym";
  struct Case {
    const char* label;
    unsigned char byte;
    bool visible;
  } cases[] = {
      {"NUL", 0x00, false},           {"the last C0 control", 0x1f, false},
      {"the space", 0x20, true},      {"the tilde", 0x7e, true},
      {"DEL", 0x7f, false},           {"the first byte above 127", 0x80, false},
      {"the last byte", 0xff, false},
  };
  for (const Case& c : cases) {
    // The text has 70 bytes: two blocks of 32 and 6 single bytes when all are printable. A control
    // at 50 fails the second block of 32; the blocks of 8 then pass 32 to 47, and single bytes
    // reach it.
    for (std::size_t at = 0; at < printable.size(); ++at) {
      std::string text = printable;
      text[at] = static_cast<char>(c.byte);
      EXPECT_EQ(isVisibleText(text, jtqCharset::Ascii), c.visible) << c.label << " at " << at;
    }
  }
}

// Sets the environment variable `name` to `value`, or unsets it for none.
void setVariable(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
  // "NAME=" with no value removes it.
  _putenv((std::string(name) + "=" + value.value_or("")).c_str());
#else
  if (value) {
    // The final 1 lets the call replace a value that is already set.
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
#endif
}

// The three variables as they were, put back when it ends.
class LocaleVariables {
 public:
  // The values are copied because a later setenv may invalidate what getenv returned. A variable
  // that was unset leaves its optional empty, so it is unset again rather than set to an empty
  // string.
  LocaleVariables() {
    for (std::size_t i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      if (value != nullptr) saved[i] = value;
    }
  }
  ~LocaleVariables() {
    for (std::size_t i = 0; i < 3; ++i) setVariable(kNames[i], saved[i]);
  }
  // A copy would put the values back a second time, at the end of its own life.
  LocaleVariables(const LocaleVariables&) = delete;
  LocaleVariables& operator=(const LocaleVariables&) = delete;

  static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};

 private:
  std::optional<std::string> saved[3];
};

TEST(VisibleText, TheFirstLocaleVariableSetNamesUtf8InAnySpelling) {
  struct Case {
    const char* label;
    std::optional<std::string> all, ctype, lang;
    bool utf8;
  };
  const Case cases[] = {
      {"none set", std::nullopt, std::nullopt, std::nullopt, false},
      {"LANG alone", std::nullopt, std::nullopt, "en_US.UTF-8", true},
      {"the codeset in lower case, without its dash", std::nullopt, std::nullopt, "de_DE.utf8",
       true},
      {"the codeset with an underscore for its dash", "C.UTF_8", std::nullopt, std::nullopt, true},
      {"another codeset", std::nullopt, std::nullopt, "en_US.ISO-8859-1", false},
      {"LC_ALL decides over the others", "C", "en_US.UTF-8", "en_US.UTF-8", false},
      {"LC_CTYPE decides over LANG", std::nullopt, "POSIX", "en_US.UTF-8", false},
      {"an empty value counts as unset", "", std::nullopt, "C.UTF-8", true},
  };
  // It needs a name and must come before the loop: an unnamed temporary would be destroyed at
  // once, before the variables are changed.
  const LocaleVariables restore;
  for (const Case& c : cases) {
    // All three are set or unset for each row, so nothing carries over from the row before.
    setVariable("LC_ALL", c.all);
    setVariable("LC_CTYPE", c.ctype);
    setVariable("LANG", c.lang);
    EXPECT_EQ(localeIsUtf8(), c.utf8) << c.label;
  }
}

}  // namespace
