/*
 * Builds warnings that need no load of the script: one pass reads the raw bytes line by line, the
 * other asks the file system about the script's folder. Both shape their findings through one
 * local helper, which takes the code from the findings table, and put them straight into the
 * caller's report.
 */
#include "check/source_hints.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "check/check_record.h"
#include "check/finding_table.h"
#include "check/finding_words.h"
#include "errors/constants.h"
#include "text/word_scan.h"

namespace {

jtqCheckFinding warning(jtqFindingId id, jtqSourcePlace place, std::string message) {
  jtqCheckFinding finding;
  finding.severity = jtqSeverity::Warning;
  finding.code = findingRow(id).code;
  finding.place = std::move(place);
  finding.message = std::move(message);
  return finding;
}

}  // namespace

void addCommentFindings(jtqCheckReport& report, const std::string& text, const std::string& name) {
  std::int64_t number = 1;
  for (std::size_t line = 0; line < text.size(); ++number) {
    const std::size_t feed = text.find('\n', line);
    const std::size_t stop = feed == std::string::npos ? text.size() : feed;
    // Stays at or below stop, so a blank line gives start == stop and matches neither test.
    std::size_t start = line;
    while (start < stop && isWordSeparator(text[start])) ++start;
    const bool slashes = text.compare(start, 2, "//") == 0 && start + 2 <= stop;
    if (slashes || (start < stop && text[start] == ';')) {
      std::size_t end = start;
      while (end < stop && !isWordSeparator(text[end])) ++end;
      // Columns count bytes from 1: two separators before "//x" give column 3, length 3.
      report.findings.push_back(warning(
          jtqFindingId::NoComments,
          {name, number, static_cast<std::int64_t>(start - line + 1),
           static_cast<std::int64_t>(end - start)},
          findingText(jtqFindingId::NoComments, {slashes ? "\"//\"" : "\";\""})));
    }
    // Without a final newline this is size + 1, which ends the loop.
    line = stop + 1;
  }
}

void addOwnModeSourceFinding(jtqCheckReport& report, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::path(name).parent_path();
  // A bare name such as "s.jtq" has no parent path.
  if (folder.empty()) return;
  const fs::path own = folder / kModeSourceFile;
  // With the error_code overloads a failed query gives false instead of throwing.
  if (!fs::is_regular_file(own, error) || fs::equivalent(folder, fs::current_path(error), error)) {
    return;
  }
  const fs::path shown = folder / kModeSourceFile;
  report.findings.prepend(
      warning(jtqFindingId::OwnModeSource, {name, 1, 1, 0},
              findingText(jtqFindingId::OwnModeSource, {quotedWord(shown.string())})));
}
