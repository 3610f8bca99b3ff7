#include "app/mode_source_hint.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool opensForReading(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  return file.is_open();
}

// The folder as the user named it, with a slash at its end; control bytes
// (and DEL) as \xNN, so that a name cannot move the cursor or ring a bell.
std::string shownFolder(const std::string& folder) {
  std::string shown;
  for (unsigned char c : folder) {
    if (c < 0x20 || c == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      shown += escape;
    } else {
      shown += static_cast<char>(c);
    }
  }
  const char separator = static_cast<char>(fs::path::preferred_separator);
  if (shown.empty() || (shown.back() != '/' && shown.back() != separator)) shown += separator;
  return shown;
}

}  // namespace

bool noteModeSourceBesideScript(const std::string& scriptFile, const std::string& modeSourceFile,
                                std::ostream& diagnostics) {
  if (scriptFile.empty() || opensForReading(modeSourceFile)) return false;
  const fs::path folder = fs::path(scriptFile).parent_path();
  if (folder.empty()) return false;  // the script is in the working directory
  std::error_code error;
  const fs::path here = fs::current_path(error);
  if (!error && fs::equivalent(folder, here, error)) return false;
  if (!fs::is_regular_file(folder / modeSourceFile, error)) return false;
  diagnostics << "jtq: note: " << modeSourceFile
              << " is read from the working directory; there is one in "
              << shownFolder(folder.string()) << std::endl;
  return true;
}
