#include "script/script.h"

#include <algorithm>
#include <limits>

#include "errors/error_table.h"
#include "errors/report_line.h"
#include "text/release_array.h"

int jtqScript::countTokens() {
  try {
    if (!input.open(fileName)) throw errBadStream;
    // A count that no signed 32-bit number can hold stops at the largest
    // one; the words beyond it are never stored.
    tokenCount = static_cast<std::int32_t>(input.skipWords(std::numeric_limits<std::int32_t>::max()));
    input.close();
    return 0;
  } catch (const jtqException& error) {
    return failed(error);
  }
}

int jtqScript::readTokens() {
  try {
    if (!input.open(fileName)) throw errBadStream;
    const std::size_t n = std::min(static_cast<std::size_t>(tokenCount), tokens.size());
    for (std::size_t i = 0; i < n; ++i) input.next(tokens[i]);
    input.close();
    return 0;
  } catch (const jtqException& error) {
    return failed(error);
  }
}

int jtqScript::failed(const jtqException& error) {
  status.raised = 1;
  writeReportLine(error);
  return -1;
}

void releaseTokens(std::vector<std::string>& tokens) { releaseArray(tokens); }
