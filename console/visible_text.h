#ifndef JTQ_CONSOLE_VISIBLE_TEXT_H_
#define JTQ_CONSOLE_VISIBLE_TEXT_H_

// The visible form of bytes that come from a script, a file name or the
// command line, for a terminal: what a person should see, never a command
// to the terminal. A byte that a terminal could take for a control is
// written as "\x" and two upper-case hex digits: the C0 controls
// (0x00 to 0x1F), DEL (0x7F), and the C1 controls (0x80 to 0x9F, or, in
// UTF-8, the characters U+0080 to U+009F) where the character set takes
// them for controls. Every other byte stays as it is, a backslash included.

#include <cstddef>
#include <string>
#include <string_view>

// How the bytes above 127 are read where the text is shown.
enum class jtqCharset {
  Ascii,     // none is a character: every one is escaped
  EightBit,  // a single-byte set whose 0x80 to 0x9F are the C1 controls
             // (ISO 8859): only those are escaped
  CodePage,  // a single-byte set whose every byte above 127 is a character
             // (a Windows console's code page): none is escaped
  Utf8,      // UTF-8: well-formed characters stay, other bytes are escaped
};

// True when `text` holds no byte that visibleText would change. Printable
// ASCII, most of any text, is crossed 32 bytes at a time.
bool isVisibleText(std::string_view text, jtqCharset charset);

// `text` in its visible form.
std::string visibleText(std::string_view text, jtqCharset charset);

// Appends the visible form of `text` to `out`: a text that needs no
// escape, the usual one, in one piece.
void appendVisibleText(std::string& out, std::string_view text, jtqCharset charset);

// Makes the bytes of `text` from `from` on their visible form, in place:
// for a text appended straight where it goes, tested where it lies and
// copied only when a byte of it is to be escaped.
void makeVisibleFrom(std::string& text, std::size_t from, jtqCharset charset);

// How many bytes from `text[at]` (below its size) the visible form takes as
// one piece: a character that stays as it is, or one byte that is escaped.
// Text cut between pieces is never cut inside a character.
std::size_t visiblePieceLength(std::string_view text, std::size_t at, jtqCharset charset);

// Whether the locale's character set, as the environment names it, is
// UTF-8: the first of LC_ALL, LC_CTYPE and LANG that is set decides.
bool localeIsUtf8();

#endif  // JTQ_CONSOLE_VISIBLE_TEXT_H_
