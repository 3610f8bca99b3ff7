#include "text/source_lines.h"

#include <algorithm>
#include <fstream>

#include "text/regular_file.h"

std::vector<std::string> findSourceLines(const char* name, const std::vector<std::int64_t>& lines) {
  std::vector<std::string> texts(lines.size());
  std::vector<std::size_t> order(lines.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return lines[a] < lines[b]; });
  std::size_t next = 0;
  while (next < order.size() && lines[order[next]] < 1) ++next;
  if (next == order.size() || name == nullptr) return texts;

  // Only a regular file is read: a named pipe would block, a device
  // could give lines without end.
  jtqFileStamp stamp;
  if (fileKindOf(name, stamp) != jtqFileKind::Regular) return texts;
  std::ifstream file(name, std::ios::in | std::ios::binary);
  std::string text;
  for (std::int64_t line = 1; next < order.size() && std::getline(file, text); ++line) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    while (next < order.size() && lines[order[next]] == line) texts[order[next++]] = text;
  }
  return texts;
}
