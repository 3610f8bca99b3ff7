#include "check/finding_words.h"

#include <algorithm>

#include "check/report_text.h"
#include "console/visible_text.h"

namespace {

// Longest part of a word that a line quotes.
constexpr std::size_t kQuotedBytes = 40;

// The character set of a quoted word: it becomes part of a message that a
// terminal, a file or an editor may show.
constexpr jtqCharset kQuotedCharset = jtqCharset::Utf8;

// A byte that the visible form shows as it is, alone: printable ASCII.
bool isPlainByte(char c) { return c >= 0x20 && c < 0x7f; }

}  // namespace

// The visible form of the word, with the quote and the backslash escaped
// by a backslash, so that the closing quote is the word's end and a "\x"
// of the word itself is told apart from an escaped byte.
std::string quotedWord(const std::string& word) {
  std::string text;
  appendQuotedWord(text, word);
  return text;
}

namespace {

// Whether `word` is quoted as it stands: printable ASCII, no quote nor
// backslash, and never cut.
bool quotedAsItStands(const std::string& word, std::size_t room) {
  if (word.size() > room) return false;
  bool plain = true;
  for (const char c : word) plain &= isPlainByte(c) & (c != '"') & (c != '\\');
  return plain;
}

}  // namespace

void appendQuotedWord(std::string& text, const std::string& word) {
  // The usual word, in one append.
  if (quotedAsItStands(word, kQuotedBytes)) {
    char quoted[kQuotedBytes + 2];
    quoted[0] = '"';
    word.copy(quoted + 1, word.size());
    quoted[word.size() + 1] = '"';
    text.append(quoted, word.size() + 2);
    return;
  }
  std::size_t cut = 0;
  while (cut < word.size()) {
    const std::size_t piece =
        isPlainByte(word[cut]) ? 1 : visiblePieceLength(word, cut, kQuotedCharset);
    if (cut + piece > kQuotedBytes) break;
    cut += piece;
  }
  text += '"';
  std::size_t from = 0;
  for (std::size_t at = 0; at <= cut; ++at) {
    if (at < cut && word[at] != '"' && word[at] != '\\') continue;
    // The run before it: the usual word, all printable, as it is at once;
    // any other in its visible form.
    if (std::all_of(word.begin() + static_cast<std::ptrdiff_t>(from),
                    word.begin() + static_cast<std::ptrdiff_t>(at), isPlainByte)) {
      text.append(word, from, at - from);
    } else {
      text += visibleText(word.substr(from, at - from), kQuotedCharset);
    }
    if (at < cut) {
      text += '\\';
      text += word[at];
    }
    from = at + 1;
  }
  if (cut < word.size()) text += "...";
  text += '"';
}

void appendQuotedWords(std::string& text, const std::string& first, const std::string& second) {
  if (first.size() < kQuotedBytes && quotedAsItStands(first, kQuotedBytes) &&
      quotedAsItStands(second, kQuotedBytes - first.size() - 1)) {
    char quoted[kQuotedBytes + 2];
    quoted[0] = '"';
    first.copy(quoted + 1, first.size());
    quoted[first.size() + 1] = ' ';
    second.copy(quoted + first.size() + 2, second.size());
    quoted[first.size() + second.size() + 2] = '"';
    text.append(quoted, first.size() + second.size() + 3);
    return;
  }
  std::string both;
  both.reserve(first.size() + 1 + second.size());
  both += first;
  both += ' ';
  both += second;
  appendQuotedWord(text, both);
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
