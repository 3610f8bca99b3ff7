/*
 * Splits text into words and sets such words and a list of kinds directly in a script and a mode,
 * with no parsing in between.
 */
#include "tests/support/script_words.h"

#include <sstream>
#include <utility>

#include "mode/mode.h"
#include "script/script.h"

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void setUpBuild(jtqScript& script, jtqMode& mode, std::vector<std::string> words,
                const std::vector<std::int32_t>& kinds, std::int32_t cursor) {
  script.tokens = std::move(words);
  // Counted from `tokens`, since `words` has been moved from.
  script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
  script.cursor = cursor;
  mode.kinds = kinds;
  mode.kindCount = static_cast<std::int32_t>(kinds.size());
}
