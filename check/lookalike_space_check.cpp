/*
 * Walks the look-alike spaces of the text once, building for each a warning with its line, column
 * and surrounding word, and hands the whole list to the report at the end.
 */
#include "check/lookalike_space_check.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "check/check_record.h"
#include "check/finding_table.h"
#include "check/finding_words.h"
#include "text/unicode_space.h"
#include "text/word_scan.h"

void addLookalikeSpaceFindings(jtqCheckReport& report, const std::string& text,
                               const std::string& name) {
  std::vector<jtqCheckFinding> found;
  std::int64_t line = 1;
  std::size_t lineStart = 0;
  std::size_t counted = 0;  // the line feeds before this offset are counted
  for (const jtqUnicodeSpace& space : findUnicodeSpaces(text)) {
    // The count resumes where the last space left it, so the text is scanned once; this needs the
    // spaces in rising order of offset.
    for (; counted < space.offset; ++counted) {
      if (text[counted] == '\n') {
        ++line;
        lineStart = counted + 1;
      }
    }
    // The word that holds it, and its parts on either side.
    std::size_t start = space.offset;
    while (start > 0 && !isWordSeparator(text[start - 1])) --start;
    std::size_t end = space.offset + space.length;
    while (end < text.size() && !isWordSeparator(text[end])) ++end;
    const std::string word = text.substr(start, end - start);
    // The bounds keep both looks inside the word: in "Walk", U+00A0, "#cend" at offset 0, the
    // space is at 4, two bytes long, and text[6] is "#".
    const bool keywordNear = (space.offset > start && text[start] == '#') ||
                             (space.offset + space.length < end &&
                              text[space.offset + space.length] == '#');
    char code[16];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(space.code));
    jtqCheckFinding finding;
    finding.severity = jtqSeverity::Warning;
    finding.code = findingRow(jtqFindingId::LookalikeSpace).code;
    // Columns count bytes from 1: offset 4 on a line starting at 0 is column 5.
    finding.place = {name, line, static_cast<std::int64_t>(space.offset - lineStart + 1),
                     static_cast<std::int64_t>(space.length)};
    finding.message =
        findingText(jtqFindingId::LookalikeSpace,
                    {quotedWord(word), code, space.name,
                     keywordNear ? "; a blank was surely meant" : ""});
    if (keywordNear) finding.fix.push_back({finding.place, " "});
    found.push_back(std::move(finding));
  }
  // Prepended as one list, since prepending one by one would reverse their order.
  report.findings.prepend(std::move(found));
}
