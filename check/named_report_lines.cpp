#include "check/named_report_lines.h"

#include <cstdio>

namespace {

std::string shownName(const std::string& file) {
  std::string out;
  for (const char c : file) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string namedReportLines(const std::string& lines, const std::string& file) {
  const std::string prefix = shownName(file) + ": ";
  std::string out;
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = lines.find('\n', start);
    const std::size_t stop = end == std::string::npos ? lines.size() : end + 1;
    out += prefix;
    out.append(lines, start, stop - start);
    start = stop;
  }
  return out;
}
