/*
 * Reads mode definitions from a stream of words or from a word list. The stream scans work as a
 * pair: one counts a definition's kind words, and the other, given that count, turns them into
 * kind values. takeMode runs both over a list in memory. The listing functions instead record each
 * definition as written, repeats and unknown kind words included.
 */
#include "mode/mode_definitions.h"

#include <algorithm>

#include "errors/constants.h"
#include "errors/error_table.h"
#include "errors/exception.h"
#include "mode/grouping_kind.h"

namespace {

// Passes over the words up to the name of the next definition of
// `modeName`; false when they end first. `word` is scratch.
bool findDefinition(const std::string& modeName, const jtqNextWord& next, std::string& word) {
  for (;;) {
    if (!next(word)) return false;
    if (word != kModeDefKeyword) continue;
    // The word after the keyword is taken as the name whatever it is, even another keyword, and a
    // definition of another name is then skipped word by word.
    if (!next(word)) return false;
    if (word == modeName) return true;
  }
}

}  // namespace

std::int32_t scanKindCount(const std::string& modeName, const jtqNextWord& next) {
  std::string word;
  std::int32_t count = 0;
  bool more = true;
  // The count restarts at each match, so the last one examined decides. Since the closing keyword
  // is gone, "#modedef a cat #modedef a align align" counts 1: the second "a" is passed over as an
  // ordinary word.
  while (more && findDefinition(modeName, next, word)) {
    // Counts every word up to the end of the definition, whatever it says;
    // the read pass judges them. The closing "#modedef" is used up here.
    count = 0;
    for (;;) {
      if (!next(word)) {
        more = false;
        break;
      }
      if (word == kModeDefKeyword) break;
      ++count;
    }
  }
  return count;
}

bool scanKinds(const std::string& modeName, std::int32_t kindCount, std::vector<std::int32_t>& kinds,
               const jtqNextWord& next) {
  std::string word;
  // Bounds the writes by the array's real size, and turns a negative count into 0 before the
  // unsigned cast.
  const std::size_t n =
      std::min(static_cast<std::size_t>(std::max<std::int32_t>(kindCount, 0)), kinds.size());
  bool more = true;
  while (more && findDefinition(modeName, next, word)) {
    if (kindCount <= 0) continue;
    // Reads by number, not up to a keyword, so a keyword met before n words are read fails as an
    // unknown kind. A later match overwrites the entries from 0 on.
    for (std::size_t i = 0; more && i < n; ++i) {
      if (!next(word)) {
        more = false;
      } else if (word == kCategoryTag) {
        kinds[i] = Category;
      } else if (word == kAlignmentTag) {
        kinds[i] = Alignment;
      } else {
        return false;
      }
    }
  }
  return true;
}

std::vector<jtqModeDefinition> listModeDefinitions(const std::vector<std::string>& words) {
  std::vector<jtqModeDefinition> definitions;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == kModeDefKeyword) {
      definitions.push_back({i, {}, false, {}});
      if (i + 1 < words.size()) {
        ++i;
        definitions.back().name = words[i];
        definitions.back().named = true;
      }
    } else if (!definitions.empty()) {
      definitions.back().kinds.push_back(words[i]);
    }
  }
  return definitions;
}

jtqModeTaken takeMode(const std::vector<std::string>& words, const std::string& modeName) {
  // Each pass reads the words from the first, as each pass of a run opens
  // its file anew.
  std::size_t at = 0;
  const jtqNextWord next = [&words, &at](std::string& word) {
    if (at >= words.size()) return false;
    word = words[at++];
    return true;
  };
  jtqModeTaken taken;
  const std::int32_t count = scanKindCount(modeName, next);
  if (count == 0) {
    taken.refusal = &errIncompleteOrNoneFound;
    return taken;
  }
  // Must be sized before the read pass, which fills no more entries than the array has.
  taken.kinds.assign(static_cast<std::size_t>(count), Category);
  // The count pass has used up the words. Without this rewind the read pass would find no
  // definition, return true and leave each entry as Category.
  at = 0;
  if (!scanKinds(modeName, count, taken.kinds, next)) taken.refusal = &errInvalidGroupingTag;
  return taken;
}

// Returns the first match, as a pointer into `definitions` that is valid only while that vector is
// neither changed nor destroyed.
const jtqModeDefinition* findModeDefinition(const std::vector<jtqModeDefinition>& definitions,
                                            const std::string& name) {
  for (const jtqModeDefinition& definition : definitions) {
    if (definition.named && definition.name == name) return &definition;
  }
  return nullptr;
}

std::size_t countModeDefinitions(const std::vector<jtqModeDefinition>& definitions,
                                 const std::string& name) {
  return static_cast<std::size_t>(
      std::count_if(definitions.begin(), definitions.end(), [&name](const jtqModeDefinition& d) {
        return d.named && d.name == name;
      }));
}
