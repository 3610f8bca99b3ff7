#include "app/file_replace.h"

#include <windows.h>

#include <fstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A failed open leaves the stream in a failed state, in which the write does nothing, so the one
// test at the end covers opening, writing and flushing.
bool writeFile(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.flush();
  return static_cast<bool>(file);
}

}  // namespace

jtqWritable fileWritability(const fs::path& target, std::string& reason) {
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  if (error) {
    reason = error.message();
    return jtqWritable::Unknown;
  }
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return jtqWritable::ReadOnly;
  }
  return jtqWritable::Yes;
}

std::string processNumber() { return std::to_string(GetCurrentProcessId()); }

// The new file has the permissions of any new file: Windows keeps only
// whether a file is read-only, and the old one was not.
bool writeNewFile(const fs::path& temporary, const fs::path&, const std::string& text,
                  std::string& reason) {
  std::error_code error;
  if (fs::exists(temporary, error) || !writeFile(temporary, text)) {
    reason = "the new file could not be written";
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

bool renameOver(const fs::path& temporary, const fs::path& target, std::string& reason) {
  if (MoveFileExW(temporary.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    return true;
  }
  reason = std::system_category().message(static_cast<int>(GetLastError()));
  return false;
}

// Windows has no mask of the signals that end a program: the steps run
// as they are.
void runWithEndingSignalsHeld(const std::function<void()>& steps) { steps(); }
