#include "app/file_check.h"

#include <filesystem>

#include "check/byte_order_mark_check.h"
#include "errors/constants.h"

jtqCheckReport checkFile(const std::string& path, const std::string& name) {
  const bool modeSource = std::filesystem::path(name).filename() == kModeSourceFile;
  jtqCheckReport report =
      modeSource ? checkModeSourceFindings(path, name)
                 : checkScriptFindings(path, name, kModeSourceFile, kModeSourceFile);
  addByteOrderMarkFinding(report, path, name);
  return report;
}
