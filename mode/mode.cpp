#include "mode/mode.h"

#include "errors/constants.h"
#include "errors/error_table.h"
#include "errors/report_line.h"
#include "mode/mode_definitions.h"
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

int jtqMode::countKinds() {
  try {
    if (!input.open(source)) throw errModeSourceBadStream;
    const std::int32_t count =
        scanKindCount(modeName, [this](std::string& word) { return input.next(word); });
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
    if (!scanKinds(modeName, kindCount, kinds, [this](std::string& word) { return input.next(word); })) {
      throw errInvalidGroupingTag;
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
