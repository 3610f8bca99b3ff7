#include "repair/word_copy.h"

#include <utility>

jtqWordCopy::jtqWordCopy(std::vector<std::string> original) : copy(std::move(original)) {
  origins.resize(copy.size());
  for (std::size_t i = 0; i < origins.size(); ++i) origins[i].word = static_cast<std::int64_t>(i);
}

void jtqWordCopy::insert(std::size_t at, std::string word) {
  jtqWordOrigin origin;
  if (at > 0) {
    origin = origins[at - 1];
    origin.atEnd = true;
  }
  copy.insert(copy.begin() + static_cast<std::ptrdiff_t>(at), std::move(word));
  origins.insert(origins.begin() + static_cast<std::ptrdiff_t>(at), origin);
}

void jtqWordCopy::replace(std::size_t at, std::string word) { copy[at] = std::move(word); }

void jtqWordCopy::split(std::size_t at, std::size_t offset) {
  const auto cut = static_cast<std::int64_t>(offset);
  jtqWordOrigin first = origins[at];
  jtqWordOrigin second = first;
  if (!first.atEnd) {
    second.offset = first.offset + cut;
    second.length = first.length < 0 ? -1 : first.length - cut;
    first.length = cut;
  }
  std::string tail = copy[at].substr(offset);
  copy[at].resize(offset);
  origins[at] = first;
  copy.insert(copy.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(tail));
  origins.insert(origins.begin() + static_cast<std::ptrdiff_t>(at) + 1, second);
}
