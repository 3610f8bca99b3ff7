/*
 * Puts the file's printable name before each line of a report; empty input gives an empty result.
 */
#include "check/named_report_lines.h"

#include "console/visible_text.h"

std::string namedReportLines(const std::string& lines, const std::string& file) {
  const std::string prefix = visibleText(file, jtqCharset::CodePage) + ": ";
  std::string out;
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = lines.find('\n', start);
    // The line feed stays with its line, and a last line without one is kept.
    const std::size_t stop = end == std::string::npos ? lines.size() : end + 1;
    out += prefix;
    out.append(lines, start, stop - start);
    start = stop;
  }
  return out;
}
