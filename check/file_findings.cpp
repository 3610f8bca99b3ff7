#include "check/file_findings.h"

#include <cstddef>
#include <string>

#include "check/byte_order_mark_check.h"
#include "check/lookalike_space_check.h"
#include "check/source_hints.h"

namespace {

// The bytes of a file as they are stored, into `text`; false when it
// cannot be read whole. A text in memory is used where it is held.
bool readStored(const jtqTextSource& source, std::string& text) {
  jtqTextReader reader;
  if (!reader.open(source, jtqTextReader::Mode::Binary)) return false;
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
