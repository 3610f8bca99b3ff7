/*
 * Chooses between the mode source check and the script check by the text's name, and adds the
 * findings about the file itself; files and standard input both go through checkText.
 */
#include "app/file_check.h"

#include <filesystem>
#include <istream>
#include <iterator>

#include "check/file_findings.h"
#include "check/mode_source_check.h"
#include "check/script_check.h"
#include "check/source_hints.h"
#include "errors/constants.h"

jtqCheckReport checkText(const jtqTextSource& text, const std::string& name,
                         const jtqCheckOptions& options) {
  // Only the last path component counts, so "sub/standard.jtq" is a mode source too.
  const bool modeSource = std::filesystem::path(name).filename() == kModeSourceFile;
  jtqCheckReport report = modeSource ? checkModeSource(text, name)
                                     : checkScript(text, name, jtqTextSource::file(kModeSourceFile),
                                                   kModeSourceFile, options);
  if (!modeSource) addOwnModeSourceFinding(report, name);
  addFileFindings(report, text, name);
  return report;
}

jtqCheckReport checkFile(const std::string& path, const jtqCheckOptions& options) {
  return checkText(jtqTextSource::file(path), path, options);
}

// The header's extern declaration gives this const external linkage; without it the name would be
// local to this file.
const char kStandardInputName[] = "<stdin>";

jtqCheckReport checkStandardInput(std::istream& in, const jtqCheckOptions& options) {
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return checkText(jtqTextSource::memory(std::move(text), kStandardInputName),
                   kStandardInputName, options);
}
