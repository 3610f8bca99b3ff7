#include "repair/keyword_guess.h"

#include <algorithm>

#include "errors/constants.h"

namespace {

// The keywords of a script, any of which may be glued after another word.
const char* const kScriptKeywords[] = {"#cat", "#cend", "#align", "#aend", "#mode"};

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool startsWith(const std::string& text, const std::string& head) {
  return text.size() > head.size() && text.compare(0, head.size(), head) == 0;
}

bool isKeyword(const std::string& word) {
  for (const char* keyword : kScriptKeywords) {
    if (word == keyword) return true;
  }
  return false;
}

// Whether `text` begins as an entry's time does, two digits and a colon
// ("08:01"): a keyword glued before it was meant to stand apart.
bool startsWithTime(const std::string& text) {
  const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  return text.size() >= 5 && digit(0) && digit(1) && text[2] == ':' && digit(3) && digit(4);
}

}  // namespace

std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool withinOneEdit(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::string& longer = a.size() >= b.size() ? a : b;
  const std::string& shorter = a.size() >= b.size() ? b : a;
  if (longer.size() - shorter.size() > 1) return false;
  std::size_t i = 0;
  while (i < shorter.size() && longer[i] == shorter[i]) ++i;
  if (longer.size() != shorter.size()) {
    // One byte added: the rest matches after it.
    return longer.compare(i + 1, std::string::npos, shorter, i, std::string::npos) == 0;
  }
  // One byte changed, or two neighbours swapped.
  if (longer.compare(i + 1, std::string::npos, shorter, i + 1, std::string::npos) == 0) return true;
  return i + 1 < longer.size() && longer[i] == shorter[i + 1] && longer[i + 1] == shorter[i] &&
         longer.compare(i + 2, std::string::npos, shorter, i + 2, std::string::npos) == 0;
}

jtqKeywordGuess guessKeyword(const std::string& word, const std::vector<std::string>& candidates) {
  jtqKeywordGuess guess;
  // Most words fit no candidate in any way, as a few bytes of each show.
  const auto mayFit = [&](const std::string& candidate) { return mayFitKeyword(word, candidate); };
  if (std::none_of(candidates.begin(), candidates.end(), mayFit)) return guess;
  // A keyword is never taken for another.
  if (isKeyword(word)) return guess;
  for (const std::string& candidate : candidates) {
    if (word == candidate) return guess;
  }
  // Written together with another word.
  for (const std::string& candidate : candidates) {
    if (endsWith(word, candidate)) {
      guess = {jtqKeywordGuess::Kind::Glued, candidate, word.size() - candidate.size()};
      return guess;
    }
    if (startsWith(word, candidate) && (isKeyword(word.substr(candidate.size())) ||
                                        startsWithTime(word.substr(candidate.size())))) {
      guess = {jtqKeywordGuess::Kind::Glued, candidate, candidate.size()};
      return guess;
    }
  }
  const std::string lower = lowerAscii(word);
  // A keyword in another case is that keyword, never a slip for another.
  if (isKeyword(lower) &&
      std::find(candidates.begin(), candidates.end(), lower) == candidates.end()) {
    return guess;
  }
  int fits = 0;
  for (const std::string& candidate : candidates) {
    if (lower == candidate) {
      guess = {jtqKeywordGuess::Kind::Case, candidate, 0};
      ++fits;
    }
  }
  if (fits == 0) {
    for (const std::string& candidate : candidates) {
      if (!lower.empty() && lower[0] == candidate[0] && withinOneEdit(lower, candidate)) {
        guess = {jtqKeywordGuess::Kind::Typo, candidate, 0};
        ++fits;
      }
    }
  }
  if (fits != 1) return {};
  return guess;
}

jtqKeywordGuess guessKindWord(const std::string& word) {
  const jtqKeywordGuess guess = guessKeyword(word, {kCategoryTag, kAlignmentTag});
  if (guess.kind == jtqKeywordGuess::Kind::Glued) return {};
  return guess;
}
