/*
 * Picks numbered lines out of a text in one forward pass. Requests are visited in rising line
 * order through an index array, so each answer still lands in its own slot, and reading stops once
 * the last is filled.
 */
#include "text/source_lines.h"

#include <algorithm>

std::vector<std::string> findSourceLines(const jtqTextSource& source,
                                         const std::vector<std::int64_t>& lines) {
  std::vector<std::string> texts(lines.size());
  std::vector<std::size_t> order(lines.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // For lines {3, 1, 3} slot 1 comes first, then slots 0 and 2 in either order, as they get the
  // same text.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return lines[a] < lines[b]; });
  // Numbers below 1 sort first and never match; left in place they would block the requests behind
  // them.
  std::size_t next = 0;
  while (next < order.size() && lines[order[next]] < 1) ++next;
  if (next == order.size()) return texts;

  jtqTextReader reader;
  if (!reader.open(source, jtqTextReader::Mode::Binary)) return texts;
  const char* data = nullptr;
  std::size_t size = 0;
  std::int64_t line = 1;
  // Kept outside the read loop, since a line may run across two pieces.
  std::string text;  // the line being read, while it is one asked for
  const auto endLine = [&] {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    while (next < order.size() && lines[order[next]] == line) texts[order[next++]] = text;
    text.clear();
    ++line;
  };
  while (next < order.size() && reader.read(data, size)) {
    for (std::size_t i = 0; i < size && next < order.size(); ++i) {
      if (data[i] == '\n') {
        endLine();
      } else if (lines[order[next]] == line) {
        text += data[i];
      }
    }
  }
  // The last line, when no line end follows it.
  if (next < order.size() && !text.empty()) endLine();
  return texts;
}
