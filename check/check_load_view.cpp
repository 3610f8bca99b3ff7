#include "check/check_load_view.h"

#include <utility>

const char* const kHeaderItemNames[] = {"", "title", "subtitle", "start time", "end time",
                                        "opening text"};

std::string reportLineText(const jtqException& error) {
  return std::string(error.message) + " : " + std::to_string(error.code);
}

std::string reportOf(const jtqException& error) { return "\"" + reportLineText(error) + "\""; }

std::string plural(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

jtqWordRef scriptWord(std::int64_t word) {
  jtqWordRef ref;
  ref.word = word;
  return ref;
}

jtqPendingFinding finding(jtqFindingId id, jtqWordRef at, std::string message) {
  return jtqPendingFinding{id, at, std::move(message), {}, {}};
}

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

std::string jtqLoadView::grouping(std::int32_t modeIndex) const {
  return "grouping " + std::to_string(modeIndex + 1) + " of mode " + quotedWord(mode.modeName);
}

std::string jtqLoadView::opening(std::int64_t first) const {
  std::string text = word(first);
  if (first + 1 < tokenCount()) text += " " + word(first + 1);
  return quotedWord(text);
}
