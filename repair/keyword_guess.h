#ifndef JTQ_REPAIR_KEYWORD_GUESS_H_
#define JTQ_REPAIR_KEYWORD_GUESS_H_

#include <cstddef>
#include <string>
#include <vector>

// What a word that is no keyword was surely meant to be, where a keyword is
// needed: the one keyword of `candidates` that it is written together with,
// written in another letter case, or one edit (a byte added, dropped,
// changed, or two neighbours swapped) away from.
struct jtqKeywordGuess {
  enum class Kind { None, Glued, Case, Typo };
  Kind kind = Kind::None;
  std::string keyword;
  // Glued: the byte of the word where the keyword begins (after the word it
  // is glued to), or where the word after it begins when the keyword comes
  // first.
  std::size_t offset = 0;
};

// Whether guessKeyword could take `word` for `keyword` (not empty): false
// only when no way of fitting it to that keyword can, so that
// guessKeyword(word, candidates) is None when this is false for every
// candidate. Glued needs a longer word that begins or ends with the
// keyword; Case and Typo a word at most one byte longer or shorter whose
// first byte is the keyword's, an ASCII capital standing for its small
// letter. A few byte comparisons and no search, the first of which turns
// away nearly every word that is no keyword at all, so that a scan of
// many words for a keyword written amiss costs next to nothing on them.
inline bool mayFitKeyword(const std::string& word, const std::string& keyword) {
  const std::size_t n = word.size();
  const std::size_t m = keyword.size();
  const char head = keyword[0];
  // Every fit holds the keyword's first byte where the keyword begins in
  // the word: at the word's start, or glued after other bytes, `m` bytes
  // before its end. An empty word's first byte reads as '\0'.
  const char first = word[0];
  const char lowered = first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
  const char tail = word[n > m ? n - m : 0];
  if (first != head && lowered != head && tail != head) return false;
  if (lowered == head && n + 1 >= m && n <= m + 1) return true;
  return n > m && (word.compare(0, m, keyword) == 0 || word.compare(n - m, m, keyword) == 0);
}

// The guess for `word` among `candidates`, keywords none of which is
// empty. None when the word is one of them or any other keyword of a
// script, or another keyword in another letter case, when it is none of
// these, or when two candidates fit equally.
// Glued covers a keyword at the end of the word after other bytes
// ("Walk#cend", "#cend#aend"), and a keyword followed by another keyword
// ("#cend#aend" for "#cend") or by a time ("#cat08:01" for "#cat"). Case
// and Typo compare bytes, ASCII letters without their case for Case; a
// Typo must begin with the same first byte as its keyword.
jtqKeywordGuess guessKeyword(const std::string& word, const std::vector<std::string>& candidates);

// What a word of a mode's definition that is no kind word was surely
// meant to be: "cat" or "align" in another letter case (Case), or one edit
// away from one of them (Typo), as guessKeyword takes it; None otherwise,
// a word glued to a kind word included, whose other half is no kind.
jtqKeywordGuess guessKindWord(const std::string& word);

// True when `a` and `b` differ by at most one edit: a byte added, dropped
// or changed, or two neighbouring bytes swapped.
bool withinOneEdit(const std::string& a, const std::string& b);

// `text` with ASCII letters in lower case.
std::string lowerAscii(std::string text);

#endif  // JTQ_REPAIR_KEYWORD_GUESS_H_
