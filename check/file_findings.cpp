#include "check/file_findings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "check/byte_order_mark_check.h"
#include "check/lookalike_space_check.h"
#include "check/source_hints.h"

namespace {

// The bytes of a file as they are stored, into `text`; false when it
// cannot be read whole. A text in memory is used where it is held.
bool readStored(const jtqTextSource& source, std::string& text) {
  jtqTextReader reader;
  if (!reader.open(source, jtqTextReader::Mode::Binary)) return false;
  // Room for the file as it is now, so that the text is not copied as it
  // grows; a file that has changed since is read whole all the same.
  std::error_code error;
  const std::uintmax_t stored = std::filesystem::file_size(source.name(), error);
  if (!error && stored <= text.max_size()) text.reserve(static_cast<std::size_t>(stored));
  const char* data = nullptr;
  std::size_t size = 0;
  while (reader.read(data, size)) text.append(data, size);
  return !reader.failed();
}

}  // namespace

void addFileFindings(jtqCheckReport& report, const jtqTextSource& source,
                     const std::string& name) {
  std::string read;
  const std::string* held = source.text();
  if (!held) {
    if (!readStored(source, read)) return;
    held = &read;
  }
  const std::string& text = *held;
  addCommentFindings(report, text, name);
  addLookalikeSpaceFindings(report, text, name);
  addByteOrderMarkFindingOfText(report, text, name);
}
