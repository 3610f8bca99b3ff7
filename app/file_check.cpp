#include "app/file_check.h"

#include <filesystem>
#include <istream>
#include <iterator>

#include "app/file_replace.h"
#include "check/file_findings.h"
#include "check/finding_table.h"
#include "check/source_hints.h"
#include "errors/constants.h"

jtqCheckReport checkFile(const std::string& path, const std::string& name) {
  const bool modeSource = std::filesystem::path(name).filename() == kModeSourceFile;
  jtqCheckReport report =
      modeSource ? checkModeSourceFindings(path, name)
                 : checkScriptFindings(path, name, kModeSourceFile, kModeSourceFile);
  if (!modeSource) addOwnModeSourceFinding(report, name);
  addFileFindings(report, path, name);
  return report;
}

const char kStandardInputName[] = "<stdin>";

jtqCheckReport checkStandardInput(std::istream& in) {
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const jtqScratchFile scratch(text);
  if (!scratch.written()) {
    jtqCheckReport report;
    report.refused = true;
    jtqCheckFinding finding;
    finding.code = findingRow(jtqFindingId::UnreadableFile).code;
    finding.place.file = kStandardInputName;
    finding.message = findingText(jtqFindingId::UnreadableFile, {"the script"});
    report.findings.push_back(std::move(finding));
    return report;
  }
  return checkFile(scratch.path(), kStandardInputName);
}
