#include "check/source_hints.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "check/check_record.h"
#include "check/finding_table.h"
#include "errors/constants.h"
#include "text/word_stream.h"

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

void addCommentFindings(jtqCheckReport& report, const std::string& path, const std::string& name) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return;
  std::ifstream file(path, std::ios::in | std::ios::binary);
  std::string line;
  for (std::int64_t number = 1; std::getline(file, line); ++number) {
    std::size_t start = 0;
    while (start < line.size() && isWordSeparator(line[start])) ++start;
    const bool slashes = line.compare(start, 2, "//") == 0;
    if (!slashes && line.compare(start, 1, ";") != 0) continue;
    std::size_t end = start;
    while (end < line.size() && !isWordSeparator(line[end])) ++end;
    report.findings.push_back(warning(
        jtqFindingId::NoComments,
        {name, number, static_cast<std::int64_t>(start + 1), static_cast<std::int64_t>(end - start)},
        findingText(jtqFindingId::NoComments, {slashes ? "\"//\"" : "\";\""})));
  }
}

void addOwnModeSourceFinding(jtqCheckReport& report, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::path(name).parent_path();
  if (folder.empty()) return;
  const fs::path own = folder / kModeSourceFile;
  if (!fs::is_regular_file(own, error) || fs::equivalent(folder, fs::current_path(error), error)) {
    return;
  }
  const fs::path shown = folder / kModeSourceFile;
  report.findings.insert(
      report.findings.begin(),
      warning(jtqFindingId::OwnModeSource, {name, 1, 1, 0},
              findingText(jtqFindingId::OwnModeSource, {quotedWord(shown.string())})));
}
