/*
 * Replaces a file's contents on Windows by writing a temporary file in the same folder and moving
 * it over the original. The old content is compared between the write and the move, so a file
 * changed since it was read is left alone.
 */
#include "app/file_replace.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool holds(const fs::path& path, const std::string& expected) {
  std::ifstream file(path, std::ios::in | std::ios::binary);
  if (!file) return false;
  const std::string now((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return !file.bad() && now == expected;
}

// A failed open leaves the stream in a failed state, in which the write does nothing, so the one
// test at the end covers opening, writing and flushing.
bool writeFile(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.flush();
  return static_cast<bool>(file);
}

}  // namespace

jtqReplaceResult replaceFile(const std::string& path, const std::string& expected,
                             const std::string& text) {
  jtqReplaceResult result;
  std::error_code error;
  fs::path target = path;
  if (fs::is_symlink(target, error)) target = fs::canonical(target, error);
  const fs::file_status status = fs::status(target, error);
  if (error) {
    result.reason = error.message();
    return result;
  }
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    result.outcome = jtqReplaceOutcome::ReadOnly;
    return result;
  }
  // A bare file name has an empty parent path, so "." stands in for it.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const fs::path temporary = folder / ("." + target.filename().string() + ".jtq-fix-" +
                                       std::to_string(GetCurrentProcessId()));
  if (fs::exists(temporary, error) || !writeFile(temporary, text)) {
    result.reason = "the new file could not be written";
    fs::remove(temporary, error);
    return result;
  }
  if (!holds(target, expected)) {
    fs::remove(temporary, error);
    result.outcome = jtqReplaceOutcome::Changed;
    return result;
  }
  // Without MOVEFILE_REPLACE_EXISTING the move would fail, as the target exists;
  // MOVEFILE_WRITE_THROUGH makes the call wait until the move has reached the disk.
  if (MoveFileExW(temporary.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    // The error code is fetched before the removal below, which could change it.
    result.reason = std::system_category().message(static_cast<int>(GetLastError()));
    fs::remove(temporary, error);
    return result;
  }
  result.outcome = jtqReplaceOutcome::Replaced;
  return result;
}
