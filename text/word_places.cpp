#include "text/word_places.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "text/byte_order_mark.h"
#include "text/word_scan.h"

namespace {

// The slots of `indexes`, `Slot` numbers (slot i asks for indexes[i]),
// sorted by their index and then by slot. Many indexes among few words,
// the usual question, are counted into place, in time linear in both;
// others are sorted. `Slot` must count every slot: 32 bits for the usual
// question, whose lists then take half the memory.
template <typename Slot>
std::vector<Slot> inWordOrder(const std::vector<std::int64_t>& indexes) {
  std::vector<Slot> order(indexes.size());
  std::int64_t highest = -1;
  for (const std::int64_t index : indexes) highest = std::max(highest, index);
  const auto words = static_cast<std::uint64_t>(highest + 2);  // -1 counts as a word
  if (words > 4 * static_cast<std::uint64_t>(indexes.size()) + 1024) {
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<Slot>(i);
    std::sort(order.begin(), order.end(), [&](Slot a, Slot b) {
      return indexes[a] != indexes[b] ? indexes[a] < indexes[b] : a < b;
    });
    return order;
  }
  // starts[w + 1]: where the slots of word w - 1 begin, words below -1 first.
  std::vector<Slot> starts(static_cast<std::size_t>(words) + 1, 0);
  std::size_t below = 0;  // indexes below -1, which no word has
  for (const std::int64_t index : indexes) {
    if (index < -1) {
      ++below;
    } else {
      ++starts[static_cast<std::size_t>(index + 1)];
    }
  }
  auto at = static_cast<Slot>(below);
  for (Slot& start : starts) {
    const Slot count = start;
    start = at;
    at = static_cast<Slot>(at + count);
  }
  std::vector<Slot> lower;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    if (indexes[i] < -1) {
      lower.push_back(static_cast<Slot>(i));
    } else {
      order[starts[static_cast<std::size_t>(indexes[i] + 1)]++] = static_cast<Slot>(i);
    }
  }
  std::stable_sort(lower.begin(), lower.end(),
                   [&](Slot a, Slot b) { return indexes[a] < indexes[b]; });
  std::copy(lower.begin(), lower.end(), order.begin());
  return order;
}

// The pass of visitWordPlacesInOrder over `asks`, of any type with its
// next() and answer(): the words asked are answered in their order.
template <typename Asks>
void answerInOrder(const jtqTextSource& source, Asks& asks) {
  std::int64_t ahead = asks.next();  // the word asked next
  if (ahead < 0) return;

  // Opened as the word passes open it, so that both see the same bytes.
  jtqTextReader reader;
  if (!reader.open(source)) return;

  const char* data = nullptr;
  std::size_t got = 0;
  std::int64_t word = -1;     // the index of the word begun last
  std::int64_t line = 1;
  std::int64_t lineStart = 0;  // the file offset of the line's first byte
  std::int64_t base = 0;       // the file offset of the buffer's first byte
  bool inWord = false;         // the buffer begins inside word `word`
  // Whether the word being read is asked, and its place, whose length
  // grows with each part of it read: its asks are answered once it ends.
  bool asked = false;
  jtqWordPlace place;
  const auto give = [&] {
    if (!asked) return;
    while (ahead == word) {
      asks.answer(place);
      ahead = asks.next();
    }
    asked = false;
  };
  bool first = true;
  while ((ahead >= 0 || asked) && reader.read(data, got)) {
    std::size_t at = 0;
    // The word passes skip a byte-order mark at the start; its bytes still
    // count in line 1's columns.
    if (first && startsWithByteOrderMark(data, got)) at = kUtf8ByteOrderMarkSize;
    first = false;
    while (at < got && (ahead >= 0 || asked)) {
      if (!inWord && ahead > word + 1) {
        // The words before the next one asked are crossed, not read.
        bool afterSeparator = true;
        jtqCrossedBytes crossed;
        at = crossWords(data, at, got, static_cast<std::size_t>(ahead - word - 1), afterSeparator,
                        crossed);
        word += static_cast<std::int64_t>(crossed.words);
        line += static_cast<std::int64_t>(crossed.lineFeeds);
        if (crossed.lineFeeds > 0) {
          lineStart = base + static_cast<std::int64_t>(crossed.lastLineFeed) + 1;
        }
        if (at == got) {
          // In a word crossed, or after one: the next read goes on there.
          inWord = !afterSeparator;
          break;
        }
      }
      if (!inWord) {
        const std::size_t start = skipSeparators(data, at, got);
        for (std::size_t i = at; i < start; ++i) {
          if (data[i] != '\n') continue;
          ++line;
          lineStart = base + static_cast<std::int64_t>(i) + 1;
        }
        at = start;
        if (at == got) break;
        ++word;
        place = jtqWordPlace{line, base + static_cast<std::int64_t>(at) - lineStart + 1, 0};
        asked = ahead == word;
      }
      const std::size_t stop = skipWordBytes(data, at, got);
      place.length += static_cast<std::int64_t>(stop - at);
      inWord = stop == got;
      at = stop;
      if (!inWord) give();
    }
    base += static_cast<std::int64_t>(got);
  }
  // The word read last, when the end of the text or a failed read ended it.
  give();
}

// The slots of `indexes` asked in the order of their words, `Slot` numbers.
template <typename Slot>
class jtqSlotsAsked {
 public:
  jtqSlotsAsked(const std::vector<std::int64_t>& indexes, const jtqWordPlaceVisit& found)
      : indexes(indexes), order(inWordOrder<Slot>(indexes)), found(found) {
    // Indexes below 0 name no word: they come first, and are not asked.
    while (k < order.size() && indexes[order[k]] < 0) ++k;
  }
  std::int64_t next() const { return k < order.size() ? indexes[order[k]] : -1; }
  void answer(const jtqWordPlace& place) { found(static_cast<std::size_t>(order[k++]), place); }

 private:
  const std::vector<std::int64_t>& indexes;
  const std::vector<Slot> order;
  const jtqWordPlaceVisit& found;
  std::size_t k = 0;
};

// The visit of visitWordPlaces, with the slots of `indexes` counted in `Slot`.
template <typename Slot>
void visitPlaces(const jtqTextSource& source, const std::vector<std::int64_t>& indexes,
                 const jtqWordPlaceVisit& found) {
  jtqSlotsAsked<Slot> asks(indexes, found);
  answerInOrder(source, asks);
}

}  // namespace

void visitWordPlaces(const jtqTextSource& source, const std::vector<std::int64_t>& indexes,
                     const jtqWordPlaceVisit& found) {
  if (indexes.size() <= std::numeric_limits<std::uint32_t>::max()) {
    visitPlaces<std::uint32_t>(source, indexes, found);
  } else {
    visitPlaces<std::size_t>(source, indexes, found);
  }
}

void visitWordPlacesInOrder(const jtqTextSource& source, jtqWordsAsked& asked) {
  answerInOrder(source, asked);
}

std::vector<jtqWordPlace> findWordPlaces(const jtqTextSource& source,
                                         const std::vector<std::int64_t>& indexes) {
  std::vector<jtqWordPlace> places(indexes.size());
  visitWordPlaces(source, indexes,
                  [&](std::size_t slot, const jtqWordPlace& place) { places[slot] = place; });
  return places;
}
