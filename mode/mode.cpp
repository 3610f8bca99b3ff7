#include "mode/mode.h"

#include <algorithm>

#include "errors/constants.h"
#include "errors/error_table.h"
#include "text/release_array.h"

int jtqMode::checkSourceLink() {
  try {
    if (linkName != kModeSourceLinkName) throw errBadModeSourceLink;
    sourceFile = kModeSourceFile;
    source = jtqTextSource::file(kModeSourceFile);
    return 0;
  } catch (const jtqException& error) {
    return failed(error);
  }
}

bool jtqMode::findDefinition(std::string& word) {
  for (;;) {
    if (!input.next(word)) return false;
    if (word != kModeDefKeyword) continue;
    if (!input.next(word)) return false;
    if (word == modeName) return true;
  }
}

int jtqMode::countKinds() {
  try {
    if (!input.open(source)) throw errModeSourceBadStream;
    std::string word;
    std::int32_t count = 0;
    bool more = true;
    while (more && findDefinition(word)) {
      // Counts every word up to the end of the definition, whatever it says;
      // readKinds judges them. The closing "#modedef" is used up here.
      count = 0;
      for (;;) {
        if (!input.next(word)) {
          more = false;
          break;
        }
        if (word == kModeDefKeyword) break;
        ++count;
      }
    }
    // A read error ends the scan as the end of the file would; it is
    // reported as a file that cannot be opened, the count left as it was,
    // since a definition cut short would load as a shorter mode.
    if (input.failed()) throw errModeSourceBadStream;
    kindCount = count;
    if (kindCount == 0) throw errIncompleteOrNoneFound;
    input.close();
    return 0;
  } catch (const jtqException& error) {
    return failed(error);
  }
}

int jtqMode::readKinds() {
  try {
    if (!input.open(source)) throw errModeSourceBadStream;
    std::string word;
    const std::size_t n = std::min(static_cast<std::size_t>(std::max<std::int32_t>(kindCount, 0)),
                                   kinds.size());
    bool more = true;
    while (more && findDefinition(word)) {
      if (kindCount <= 0) continue;
      for (std::size_t i = 0; more && i < n; ++i) {
        if (!input.next(word)) {
          more = false;
        } else if (word == kCategoryTag) {
          kinds[i] = Category;
        } else if (word == kAlignmentTag) {
          kinds[i] = Alignment;
        } else {
          throw errInvalidGroupingTag;
        }
      }
    }
    if (input.failed()) throw errModeSourceBadStream;
    input.close();
    return 0;
  } catch (const jtqException& error) {
    return failed(error);
  }
}

int jtqMode::failed(const jtqException& error) {
  input.close();
  status.raised = 1;
  reports->report(error);
  return -1;
}

void releaseKinds(std::vector<std::int32_t>& kinds) { releaseArray(kinds); }
