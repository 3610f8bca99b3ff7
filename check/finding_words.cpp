#include "check/finding_words.h"

#include <algorithm>
#include <cstdio>

#include "check/report_text.h"

namespace {

// Longest part of a word that a line quotes.
constexpr std::size_t kQuotedBytes = 40;

// The length of the valid UTF-8 character at `i` of `text`, or 0 when the
// bytes there are not one (a lone continuation byte, a cut or overlong
// sequence, a surrogate or a value past U+10FFFF).
std::size_t utf8Length(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  std::size_t n = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return n;
}

// A byte that a quoted word shows as it is, alone: printable ASCII but the
// quote and the backslash.
bool isPlainByte(unsigned char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; }

void appendEscape(std::string& text, unsigned char c) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", c);
  text += escape;
}

}  // namespace

std::string quotedWord(const std::string& word) {
  std::string text;
  appendQuotedWord(text, word);
  return text;
}

void appendQuotedWord(std::string& text, const std::string& word) {
  text += '"';
  std::size_t i = 0;
  const std::size_t end = std::min(word.size(), kQuotedBytes);
  while (i < end) {
    // A run of bytes shown as they are, the usual word whole, at once.
    std::size_t plain = i;
    while (plain < end && isPlainByte(static_cast<unsigned char>(word[plain]))) ++plain;
    text.append(word, i, plain - i);
    i = plain;
    if (i == end) break;
    const auto c = static_cast<unsigned char>(word[i]);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7f) {
      appendEscape(text, c);
      ++i;
    } else if (c < 0x80) {
      text += static_cast<char>(c);
      ++i;
    } else if (const std::size_t n = utf8Length(word, i); n > 0) {
      if (i + n > kQuotedBytes) break;
      text.append(word, i, n);
      i += n;
    } else {
      appendEscape(text, c);
      ++i;
    }
  }
  if (i < word.size()) text += "...";
  text += '"';
}

std::string plural(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string reportOf(const jtqException& error) { return "\"" + reportLineText(error) + "\""; }

std::string keywordMistakeText(jtqFindingId id, const std::string& word,
                               const std::string& keyword, std::size_t offset) {
  if (id != jtqFindingId::GluedKeyword) {
    return findingText(id, {quotedWord(word), quotedWord(keyword)});
  }
  // The other word is the part that is not the keyword.
  const std::string before = word.substr(0, offset);
  const std::string after = word.substr(offset);
  return findingText(id, {quotedWord(word), quotedWord(keyword),
                          quotedWord(before == keyword ? after : before)});
}
