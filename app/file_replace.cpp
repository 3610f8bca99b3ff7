#include "app/file_replace.h"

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

// The steps from the new file to the rename, which leave either the old
// file or the new one at `target`, and never the new one beside it.
jtqReplaceResult replaceBy(const fs::path& temporary, const fs::path& target,
                           const std::string& expected, const std::string& text) {
  jtqReplaceResult result;
  std::error_code error;
  if (!writeNewFile(temporary, target, text, result.reason)) return result;
  if (!holds(target, expected)) {
    fs::remove(temporary, error);
    result.outcome = jtqReplaceOutcome::Changed;
    return result;
  }
  if (!renameOver(temporary, target, result.reason)) {
    fs::remove(temporary, error);
    return result;
  }
  result.outcome = jtqReplaceOutcome::Replaced;
  return result;
}

}  // namespace

jtqReplaceResult replaceFile(const std::string& path, const std::string& expected,
                             const std::string& text) {
  jtqReplaceResult result;
  std::error_code error;
  fs::path target = path;
  // A link that leads nowhere leaves an empty path, which the platform
  // finds missing.
  if (fs::is_symlink(target, error)) target = fs::canonical(target, error);
  switch (fileWritability(target, result.reason)) {
    case jtqWritable::Unknown:
      return result;
    case jtqWritable::ReadOnly:
      result.outcome = jtqReplaceOutcome::ReadOnly;
      return result;
    case jtqWritable::Yes:
      break;
  }
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const fs::path temporary =
      folder / ("." + target.filename().string() + ".jtq-fix-" + processNumber());
  runWithEndingSignalsHeld([&] { result = replaceBy(temporary, target, expected, text); });
  return result;
}
