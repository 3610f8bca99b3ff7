// The script's header: "#mode", the mode-source link name, the mode name.
#include "errors/error_table.h"
#include "mode/mode.h"
#include "script/script.h"

int jtqScript::readHeader(jtqMode& mode) {
  if (static_cast<std::int64_t>(cursor) + 3 > tokenCount) {
    mode.status.raised = 1;
    return failed(errCurrentObjectTooHigh);
  }
  // The opening word is not examined; the link check judges the link.
  mode.linkName = tokens[static_cast<std::size_t>(cursor) + 1];
  mode.modeName = tokens[static_cast<std::size_t>(cursor) + 2];
  cursor += 3;
  return 0;
}
