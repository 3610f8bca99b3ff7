#include "script/script.h"

#include <algorithm>
#include <limits>

#include "errors/error_table.h"
#include "text/release_array.h"

int jtqScript::countTokens() {
  if (!input.open(source)) return failed(errBadStream);
  // A count that no signed 32-bit number can hold stops at the largest
  // one; the words beyond it are never stored.
  const std::int64_t words = input.skipWords(std::numeric_limits<std::int32_t>::max());
  // A file that opens but cannot be read is reported as one that cannot
  // be opened, the count left as it was: a count cut short by the error
  // would load the words before it as if they were the whole script.
  if (input.failed()) return failed(errBadStream);
  tokenCount = static_cast<std::int32_t>(words);
  input.close();
  return 0;
}

int jtqScript::readTokens() {
  if (!input.open(source)) return failed(errBadStream);
  const std::size_t n = std::min(static_cast<std::size_t>(tokenCount), tokens.size());
  for (std::size_t i = 0; i < n; ++i) input.next(tokens[i]);
  if (input.failed()) return failed(errBadStream);
  input.close();
  return 0;
}

int jtqScript::failed(const jtqException& error) {
  input.close();
  status.raised = 1;
  reports->report(error);
  return -1;
}

void releaseTokens(std::vector<std::string>& tokens) { releaseArray(tokens); }
