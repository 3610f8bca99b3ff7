#include "lsp/text_layout.h"

#include <algorithm>
#include <cstring>

#include "text/word_scan.h"

namespace {

// UTF-16 code units of the character that begins with byte `c`: none for a
// continuation byte, two for a four-byte sequence, else one (a byte of
// invalid UTF-8 counts as one character).
std::int64_t utf16Units(unsigned char c) {
  if ((c & 0xC0) == 0x80) return 0;
  if ((c & 0xF8) == 0xF0) return 2;
  return 1;
}

}  // namespace

jtqTextLayout::jtqTextLayout(const std::string& text) : text(text) {
  const char* const data = text.data();
  const char* const end = data + text.size();
  // The check's lines, from one line feed to the next, are found as far
  // as they are asked for (feedLinesUpTo, feedLinesThrough).
  feedLineStarts.push_back(0);
  // The editor's are the same unless a CR ends a line of its own.
  for (const char* at = data; (at = static_cast<const char*>(std::memchr(at, '\r', end - at)));) {
    ++at;
    if (at == end || *at != '\n') {
      sameLines = false;
      break;
    }
  }
  if (!sameLines) {
    editorLineStarts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
        editorLineStarts.push_back(i + 1);
      }
    }
  }
  // Whether any byte is beyond ASCII, a word at a time.
  std::uint64_t bits = 0;
  const char* at = data;
  for (; end - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    bits |= word;
  }
  for (; at < end; ++at) bits |= static_cast<unsigned char>(*at);
  ascii = (bits & 0x8080808080808080ULL) == 0;
  if (ascii) return;
  unitMarks.reserve(text.size() / kUnitStride + 1);
  std::uint64_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i % kUnitStride == 0) unitMarks.push_back(units);
    units += static_cast<std::uint64_t>(utf16Units(static_cast<unsigned char>(text[i])));
  }
}

bool jtqTextLayout::findNextFeedLine() const {
  if (allFeedLines) return false;
  const std::size_t from = feedLineStarts.back();
  const void* feed = std::memchr(text.data() + from, '\n', text.size() - from);
  if (feed == nullptr) {
    allFeedLines = true;
    return false;
  }
  feedLineStarts.push_back(static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) + 1);
  return true;
}

void jtqTextLayout::feedLinesUpTo(std::size_t count) const {
  while (feedLineStarts.size() < count && findNextFeedLine()) {
  }
}

void jtqTextLayout::feedLinesThrough(std::size_t offset) const {
  while (feedLineStarts.back() <= offset && findNextFeedLine()) {
  }
}

void jtqTextLayout::findEveryLine() const {
  while (findNextFeedLine()) {
  }
}

// Starts from the nearest mark at or below the offset and counts fewer than 64 bytes, or 64 at
// most at the text's end. For offset 130 in a longer text that is mark 2, then bytes 128 and 129.
std::uint64_t jtqTextLayout::unitsBefore(std::size_t offset) const {
  if (ascii) return offset;
  // A text that is not all ASCII has at least one byte, hence one mark;
  // only its end may lie a whole stride past the last mark.
  const std::size_t mark = std::min(offset / kUnitStride, unitMarks.size() - 1);
  std::uint64_t units = unitMarks[mark];
  for (std::size_t i = mark * kUnitStride; i < offset; ++i) {
    units += static_cast<std::uint64_t>(utf16Units(static_cast<unsigned char>(text[i])));
  }
  return units;
}

jtqEditorPosition jtqTextLayout::positionOf(std::size_t offset) const {
  offset = std::min(offset, text.size());
  if (sameLines) feedLinesThrough(offset);
  const std::vector<std::size_t>& starts = editorLines();
  const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
  const std::size_t line = static_cast<std::size_t>(next - starts.begin()) - 1;
  jtqEditorPosition position;
  position.line = static_cast<std::int64_t>(line);
  position.character =
      static_cast<std::int64_t>(unitsBefore(offset) - unitsBefore(starts[line]));
  return position;
}

std::size_t jtqTextLayout::offsetOf(const jtqEditorPosition& position) const {
  if (position.line < 0) return 0;
  const auto line = static_cast<std::size_t>(position.line);
  if (sameLines) feedLinesUpTo(line + 2);
  const std::vector<std::size_t>& starts = editorLines();
  if (line >= starts.size()) return text.size();
  const std::size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
  std::size_t i = starts[line];
  std::int64_t units = 0;
  while (i < end && text[i] != '\n' && text[i] != '\r') {
    const std::int64_t width = utf16Units(static_cast<unsigned char>(text[i]));
    if (width > 0 && units + width > position.character) break;
    units += width;
    ++i;
  }
  return i;
}

std::size_t jtqTextLayout::offsetOfPlace(std::int64_t line, std::int64_t column) const {
  if (line < 1) return 0;
  const auto index = static_cast<std::size_t>(line - 1);
  feedLinesUpTo(index + 2);
  if (index >= feedLineStarts.size()) return text.size();
  const std::size_t start = feedLineStarts[index];
  const std::size_t end = index + 1 < feedLineStarts.size() ? feedLineStarts[index + 1] - 1 : text.size();
  const std::size_t wanted = start + static_cast<std::size_t>(std::max<std::int64_t>(column, 1) - 1);
  return std::min(wanted, end);
}

jtqEditorRange jtqTextLayout::rangeOfPlace(std::int64_t line, std::int64_t column,
                                           std::int64_t length) const {
  const std::size_t begin = offsetOfPlace(line, column);
  const std::size_t end = begin + static_cast<std::size_t>(length > 0 ? length : 0);
  if (!sameLines) return {positionOf(begin), positionOf(end)};
  // The place's line is the editor's line of its offset: offsetOfPlace
  // clamps within the line, a line past the text gives the last one.
  feedLinesUpTo(line < 1 ? 2 : static_cast<std::size_t>(line) + 1);
  const std::size_t index =
      line < 1 ? 0 : std::min(static_cast<std::size_t>(line - 1), feedLineStarts.size() - 1);
  const std::size_t lineStart = feedLineStarts[index];
  const std::size_t next =
      index + 1 < feedLineStarts.size() ? feedLineStarts[index + 1] : text.size() + 1;
  const std::uint64_t unitsAtStart = unitsBefore(lineStart);
  const auto on = [&](std::size_t offset) {
    return jtqEditorPosition{static_cast<std::int64_t>(index),
                             static_cast<std::int64_t>(unitsBefore(offset) - unitsAtStart)};
  };
  return {on(begin), end < next ? on(end) : positionOf(end)};
}

std::vector<jtqTextWord> jtqTextLayout::words() const {
  std::vector<jtqTextWord> found;
  const char* const data = text.data();
  for (std::size_t i = skipSeparators(data, 0, text.size()); i < text.size();
       i = skipSeparators(data, i, text.size())) {
    const std::size_t start = i;
    i = skipWordBytes(data, i, text.size());
    found.push_back({start, i - start});
  }
  return found;
}

// Needs `words` in ascending offset order, as words() gives them. With words at 1 (length 4) and
// 6, offset 5 gives index 0 and offset 0 gives -1.
std::int64_t jtqTextLayout::wordAt(const std::vector<jtqTextWord>& words, std::size_t offset) {
  // The last word that begins at or before the offset.
  const auto next = std::upper_bound(words.begin(), words.end(), offset,
                                     [](std::size_t at, const jtqTextWord& w) { return at < w.offset; });
  if (next == words.begin()) return -1;
  const auto index = static_cast<std::size_t>(next - words.begin()) - 1;
  const jtqTextWord& word = words[index];
  return offset <= word.offset + word.length ? static_cast<std::int64_t>(index) : -1;
}
