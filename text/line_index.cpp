#include "text/line_index.h"

#include <algorithm>

jtqLineIndex::jtqLineIndex(Ends ends) : kind(ends) { starts.push_back(0); }

jtqLineIndex::jtqLineIndex(const char* data, std::size_t size, Ends ends) : jtqLineIndex(ends) {
  add(data, size);
  finish();
}

jtqLineIndex::jtqLineIndex(const std::string& text, Ends ends)
    : jtqLineIndex(text.data(), text.size(), ends) {}

jtqLineIndex jtqLineIndex::ofSource(const jtqTextSource& source, Ends ends, bool* readable) {
  jtqLineIndex index(ends);
  jtqTextReader reader;
  const bool opened = reader.open(source, jtqTextReader::Mode::Binary);
  if (opened) {
    const char* data = nullptr;
    std::size_t size = 0;
    while (reader.read(data, size)) index.add(data, size);
  }
  const bool read = opened && !reader.failed();
  if (!read) index = jtqLineIndex(ends);
  index.finish();
  if (readable != nullptr) *readable = read;
  return index;
}

void jtqLineIndex::add(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    const std::size_t at = total + i;
    if (c == '\n') {
      // A CR just before it belongs to this line end, either way of
      // counting (for an editor it did not end a line of its own: see below).
      endBytes.push_back(afterCarriageReturn ? 2 : 1);
      starts.push_back(at + 1);
    } else if (afterCarriageReturn && kind == Ends::AnyEnd) {
      // The CR before this byte was a lone one: it ended its line.
      endBytes.push_back(1);
      starts.push_back(at);
    }
    afterCarriageReturn = c == '\r';
  }
  total += size;
}

void jtqLineIndex::finish() {
  if (afterCarriageReturn && kind == Ends::AnyEnd) {
    endBytes.push_back(1);
    starts.push_back(total);
  }
  afterCarriageReturn = false;
  // The last line has no line end; a CR that ends the text belongs to it
  // when only line feeds end lines.
  endBytes.push_back(0);
}

std::size_t jtqLineIndex::lineAt(std::int64_t line) const {
  if (line < 1) return 0;
  return std::min(static_cast<std::size_t>(line - 1), starts.size() - 1);
}

std::int64_t jtqLineIndex::lineOf(std::size_t offset) const {
  offset = std::min(offset, total);
  const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
  return static_cast<std::int64_t>(next - starts.begin());
}

jtqLinePlace jtqLineIndex::placeOf(std::size_t offset) const {
  offset = std::min(offset, total);
  jtqLinePlace place;
  place.line = lineOf(offset);
  place.column = static_cast<std::int64_t>(offset - starts[lineAt(place.line)]) + 1;
  return place;
}

std::size_t jtqLineIndex::lineStart(std::int64_t line) const { return starts[lineAt(line)]; }

std::size_t jtqLineIndex::lineEnd(std::int64_t line) const {
  const std::size_t at = lineAt(line);
  if (at + 1 == starts.size()) return total;
  const unsigned char ending = at < endBytes.size() ? endBytes[at] : 1;
  return starts[at + 1] - ending;
}

std::size_t jtqLineIndex::offsetOf(std::int64_t line, std::int64_t column) const {
  const std::size_t start = lineStart(line);
  const std::size_t end = lineEnd(line);
  if (column < 1) return start;
  return std::min(start + static_cast<std::size_t>(column - 1), end);
}
