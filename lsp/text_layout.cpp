/*
 * Converts between byte offsets, editor positions and line-and-column places. The constructor
 * builds two tables of line starts and, for text that is not all ASCII, running counts of UTF-16
 * units. Lookups from an offset search those tables, while lookups to an offset start at a line's
 * first byte and clamp. Words are found separately, as a sorted list that wordAt searches.
 */
#include "lsp/text_layout.h"

#include <algorithm>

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
  editorLineStarts.push_back(0);
  feedLineStarts.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) ascii = false;
    // A CR directly before an LF adds nothing, so the pair ends one line, at the LF. For "a\rb\n"
    // the editor's starts are 0, 2 and 4, the feed starts 0 and 4.
    if (text[i] == '\n') {
      editorLineStarts.push_back(i + 1);
      feedLineStarts.push_back(i + 1);
    } else if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
      editorLineStarts.push_back(i + 1);
    }
  }
  if (ascii) return;
  unitMarks.reserve(text.size() / kUnitStride + 1);
  std::uint64_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The mark is stored before its own byte is counted, so mark k covers bytes 0 to 64k - 1.
    if (i % kUnitStride == 0) unitMarks.push_back(units);
    units += static_cast<std::uint64_t>(utf16Units(static_cast<unsigned char>(text[i])));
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
  const auto next = std::upper_bound(editorLineStarts.begin(), editorLineStarts.end(), offset);
  const std::size_t line = static_cast<std::size_t>(next - editorLineStarts.begin()) - 1;
  jtqEditorPosition position;
  position.line = static_cast<std::int64_t>(line);
  position.character =
      static_cast<std::int64_t>(unitsBefore(offset) - unitsBefore(editorLineStarts[line]));
  return position;
}

std::size_t jtqTextLayout::offsetOf(const jtqEditorPosition& position) const {
  if (position.line < 0) return 0;
  const auto line = static_cast<std::size_t>(position.line);
  if (line >= editorLineStarts.size()) return text.size();
  const std::size_t end = line + 1 < editorLineStarts.size() ? editorLineStarts[line + 1] : text.size();
  std::size_t i = editorLineStarts[line];
  std::int64_t units = 0;
  while (i < end && text[i] != '\n' && text[i] != '\r') {
    const std::int64_t width = utf16Units(static_cast<unsigned char>(text[i]));
    // Continuation bytes have width 0 and never stop the loop, so the result does not fall between
    // a character's lead byte and the rest. Character 1 within a four-byte character stops before
    // it, as 0 + 2 exceeds 1.
    if (width > 0 && units + width > position.character) break;
    units += width;
    ++i;
  }
  return i;
}

std::size_t jtqTextLayout::offsetOfPlace(std::int64_t line, std::int64_t column) const {
  if (line < 1) return 0;
  const auto index = static_cast<std::size_t>(line - 1);
  if (index >= feedLineStarts.size()) return text.size();
  const std::size_t start = feedLineStarts[index];
  // The subtraction leaves out the line feed itself, but a CR before it still belongs to the line
  // here.
  const std::size_t end = index + 1 < feedLineStarts.size() ? feedLineStarts[index + 1] - 1 : text.size();
  const std::size_t wanted = start + static_cast<std::size_t>(std::max<std::int64_t>(column, 1) - 1);
  return std::min(wanted, end);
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
