#include "app/mode_source_hint.h"

#include <filesystem>
#include <system_error>

#include "console/visible_text.h"
#include "text/text_source.h"

namespace fs = std::filesystem;

namespace {

// Opened as the run opens it: only a regular file, and never one that
// could block (a named pipe) or read without end (a device).
bool opensForReading(const fs::path& path) {
  jtqTextReader reader;
  return reader.open(jtqTextSource::file(path.string()), jtqTextReader::Mode::Binary);
}

// The folder as the user named it, with a slash at its end, in its visible
// form (console/visible_text.h), so that a name cannot move the cursor or
// ring a bell.
std::string shownFolder(const std::string& folder) {
  std::string shown = visibleText(folder, jtqCharset::CodePage);
  const char separator = static_cast<char>(fs::path::preferred_separator);
  if (shown.empty() || (shown.back() != '/' && shown.back() != separator)) shown += separator;
  return shown;
}

}  // namespace

std::string modeSourceNote(const std::string& scriptFile, const std::string& modeSourceFile) {
  if (scriptFile.empty() || opensForReading(modeSourceFile)) return std::string();
  const fs::path folder = fs::path(scriptFile).parent_path();
  if (folder.empty()) return std::string();  // the script is in the working directory
  std::error_code error;
  const fs::path here = fs::current_path(error);
  if (!error && fs::equivalent(folder, here, error)) return std::string();
  if (!fs::is_regular_file(folder / modeSourceFile, error)) return std::string();
  return "jtq: note: " + modeSourceFile + " is read from the working directory; there is one in " +
         shownFolder(folder.string()) + "\n";
}
