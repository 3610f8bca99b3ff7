#include "lsp/editor_check.h"

#include <fstream>
#include <memory>
#include <random>
#include <system_error>

#include "check/file_findings.h"
#include "errors/constants.h"
#include "lsp/mode_source_naming.h"

namespace {

// The names of the editor's texts in the private folder.
const char kScriptCopy[] = "script.jtq";

// Makes the working directory `folder` while it lives, then puts back the
// one before.
class jtqWorkingDirectory {
 public:
  explicit jtqWorkingDirectory(const std::filesystem::path& folder)
      : before(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~jtqWorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(before, ignored);
  }
  jtqWorkingDirectory(const jtqWorkingDirectory&) = delete;
  jtqWorkingDirectory& operator=(const jtqWorkingDirectory&) = delete;

 private:
  std::filesystem::path before;
};

}  // namespace

jtqEditorCheck::jtqEditorCheck() {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path();
  // On the heap: the device's state takes more than a page, and a frame
  // that large would need the stack probed page by page.
  const auto random = std::make_unique<std::random_device>();
  for (int attempt = 0;; ++attempt) {
    const fs::path candidate =
        base / ("jtq-lsp-" + std::to_string((*random)()) + std::to_string(attempt));
    if (fs::create_directory(candidate)) {
      folder = candidate;
      break;
    }
  }
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
}

jtqEditorCheck::~jtqEditorCheck() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::string jtqEditorCheck::write(const char* name, const std::string& text) {
  const std::filesystem::path path = folder / name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (!file) {
    throw std::filesystem::filesystem_error("cannot write the editor's text", path,
                                            std::make_error_code(std::errc::io_error));
  }
  return path.string();
}

jtqCheckReport jtqEditorCheck::checkScript(const std::string& text, const std::string& scriptName,
                                           const std::string* modeSourceText,
                                           const std::string& modeSourceName) {
  const std::string script = write(kScriptCopy, text);
  const std::string modeSource =
      modeSourceText ? write(kModeSourceFile, *modeSourceText) : modeSourceName;
  jtqCheckReport report = checkScriptFindings(script, scriptName, modeSource, modeSourceName);
  nameModeSourceRelatively(report, scriptName, modeSourceName);
  addFileFindings(report, script, scriptName);
  return report;
}

jtqCheckReport jtqEditorCheck::checkModeSource(const std::string& text, const std::string& name) {
  const std::string copy = write(kModeSourceFile, text);
  jtqCheckReport report = checkModeSourceFindings(copy, name);
  addFileFindings(report, copy, name);
  return report;
}

jtqPlaybackTimeline jtqEditorCheck::followScript(const std::string& text,
                                                 const std::string* modeSourceText,
                                                 const std::string& modeSourceName) {
  const std::string script = write(kScriptCopy, text);
  std::filesystem::path runFolder = folder;
  if (modeSourceText) {
    write(kModeSourceFile, *modeSourceText);
  } else {
    runFolder = std::filesystem::path(modeSourceName).parent_path();
    if (runFolder.empty()) runFolder = std::filesystem::current_path();
  }
  std::error_code error;
  if (!std::filesystem::is_directory(runFolder, error)) return {};
  jtqWorkingDirectory inRunFolder(runFolder);
  return followPlayback(script);
}
