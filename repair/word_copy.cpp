/*
 * Holds the words beside a list of spans that tells where each came from. The spans are sorted by
 * start and cover the words without gap or overlap, so a binary search finds the origin of a word.
 * An insertion or a split changes the words, cuts a span where needed and adds a one-word span; a
 * replacement leaves the spans alone. Edits need the words at home, while origins can be asked for
 * during a loan.
 */
#include "repair/word_copy.h"

#include <algorithm>
#include <utility>

jtqWordCopy::jtqWordCopy(std::vector<std::string> original)
    : copy(std::move(original)), count(copy.size()) {
  if (count > 0) spans.push_back({0, count, jtqWordOrigin{}, true});
}

// The span sought is the one before the first that starts after `at`: with starts 0, 2 and 3, word
// 2 gives index 1.
std::size_t jtqWordCopy::spanOf(std::size_t at) const {
  const auto next = std::upper_bound(spans.begin(), spans.end(), at,
                                     [](std::size_t word, const Span& span) { return word < span.start; });
  return static_cast<std::size_t>(next - spans.begin()) - 1;
}

jtqWordOrigin jtqWordCopy::origin(std::size_t at) const {
  const Span& span = spans[spanOf(at)];
  jtqWordOrigin origin = span.first;
  if (span.run) origin.word += static_cast<std::int64_t>(at - span.start);
  return origin;
}

std::size_t jtqWordCopy::runFrom(std::size_t at) const {
  const Span& span = spans[spanOf(at)];
  return span.run ? span.start + span.length - at : 0;
}

std::size_t jtqWordCopy::beginSpanAt(std::size_t at) {
  // The end lies in no span; this also keeps spanOf from searching an empty list.
  if (at == count) return spans.size();
  const std::size_t index = spanOf(at);
  Span& span = spans[index];
  if (span.start == at) return index;
  // Only a run holds more than one word.
  Span tail = span;
  tail.start = at;
  tail.length = span.start + span.length - at;
  tail.first.word += static_cast<std::int64_t>(at - span.start);
  // Shortened before the insertion, which may move the spans and invalidate the reference. Cutting
  // a run of 4 at word 1 leaves lengths 1 and 3.
  span.length = at - span.start;
  spans.insert(spans.begin() + static_cast<std::ptrdiff_t>(index) + 1, tail);
  return index + 1;
}

void jtqWordCopy::insertSpan(std::size_t index, std::size_t at, const jtqWordOrigin& origin) {
  spans.insert(spans.begin() + static_cast<std::ptrdiff_t>(index), Span{at, 1, origin, false});
  for (std::size_t k = index + 1; k < spans.size(); ++k) ++spans[k].start;
  ++count;
}

void jtqWordCopy::insert(std::size_t at, std::string word) {
  jtqWordOrigin origin;
  if (at > 0) {
    origin = this->origin(at - 1);
    origin.atEnd = true;
  }
  copy.insert(copy.begin() + static_cast<std::ptrdiff_t>(at), std::move(word));
  insertSpan(beginSpanAt(at), at, origin);
}

void jtqWordCopy::replace(std::size_t at, std::string word) { copy[at] = std::move(word); }

void jtqWordCopy::split(std::size_t at, std::size_t offset) {
  const auto cut = static_cast<std::int64_t>(offset);
  jtqWordOrigin first = origin(at);
  jtqWordOrigin second = first;
  // Both halves of an inserted word keep its one point. Otherwise offsets add up: a part at 4 with
  // length -1, cut at 2, gives 4/2 and 6/-1.
  if (!first.atEnd) {
    second.offset = first.offset + cut;
    second.length = first.length < 0 ? -1 : first.length - cut;
    first.length = cut;
  }
  std::string tail = copy[at].substr(offset);
  copy[at].resize(offset);
  copy.insert(copy.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(tail));
  // The word cut becomes a span of its own, the part after it another.
  const std::size_t index = beginSpanAt(at);
  // Cuts behind `index`, which therefore stays valid for the overwrite below.
  beginSpanAt(at + 1);
  spans[index] = Span{at, 1, first, false};
  insertSpan(index + 1, at + 1, second);
}

std::vector<std::string> jtqWordCopy::lend() {
  std::vector<std::string> words = std::move(copy);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  copy.clear();
  return words;
}

void jtqWordCopy::giveBack(std::vector<std::string> words) { copy = std::move(words); }
