/*
 * Gathers the findings that depend on a text's bytes alone: the text is copied or read once, and
 * the same string then goes to three separate checks.
 */
#include "check/file_findings.h"

#include <cstddef>
#include <string>

#include "check/byte_order_mark_check.h"
#include "check/lookalike_space_check.h"
#include "check/source_hints.h"

namespace {

// The bytes of `source` as they are stored, into `text`; false when it
// cannot be read whole.
bool readStored(const jtqTextSource& source, std::string& text) {
  // A text held in memory needs no reader.
  if (const std::string* held = source.text()) {
    text = *held;
    return true;
  }
  jtqTextReader reader;
  if (!reader.open(source, jtqTextReader::Mode::Binary)) return false;
  const char* data = nullptr;
  std::size_t size = 0;
  while (reader.read(data, size)) text.append(data, size);
  // The loop ends both at the end of the text and on an error; a partly filled `text` is then
  // dropped by the caller.
  return !reader.failed();
}

}  // namespace

void addFileFindings(jtqCheckReport& report, const jtqTextSource& source,
                     const std::string& name) {
  std::string text;
  if (!readStored(source, text)) return;
  addCommentFindings(report, text, name);
  addLookalikeSpaceFindings(report, text, name);
  addByteOrderMarkFindingOfText(report, text, name);
}
