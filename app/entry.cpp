#include "app/entry.h"

#include <array>
#include <cstring>
#include <string>

#include "app/mode_source_hint.h"
#include "console/console.h"
#include "console/standard_input.h"
#include "console/standard_streams.h"
#include "errors/constants.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "playback/playback.h"
#include "script/load_pipeline.h"
#include "script/script.h"

namespace {

// Ends the console's session on every way out of the run, an exception's
// included: the terminal gets its settings back.
class jtqConsoleSession {
 public:
  jtqConsoleSession() : device(consoleDevice()) {}
  ~jtqConsoleSession() { device.endSession(); }
  jtqConsoleSession(const jtqConsoleSession&) = delete;
  jtqConsoleSession& operator=(const jtqConsoleSession&) = delete;

 private:
  jtqConsoleDevice& device;
};

using NameBuffer = std::array<char, kMaxScriptNameLength + 1>;

// Reads one word of standard input into `buffer`: leading whitespace is
// skipped, the word ends at the next whitespace or the end of input, and
// the rest of the line is left unread, for the final key read. End of
// input leaves the buffer empty, and so does a word too long for it.
void readScriptName(NameBuffer& buffer) {
  const std::string word = runInput().readWord();
  if (word.empty() || word.size() > static_cast<std::size_t>(kMaxScriptNameLength)) return;
  std::memcpy(buffer.data(), word.data(), word.size());
  buffer[word.size()] = '\0';
}

void releaseRun(jtqScript& script, jtqMode& mode) {
  releaseLoad(script, mode);
  releaseTokens(script.tokens);
}

// The run from the moment its script's name is known: load, play, wait for
// the key, release; or the fatal end. The objects are the entry's, created
// by the caller in the run's order.
int runNamedScript(jtqScript& script, jtqMode& mode, jtqScheduleHeader& header) {
  int result = 0;
  try {
    loadScript(script, mode);
    playSchedule(script, mode, header);
    waitKey();
    releaseRun(script, mode);
    result = 0;
  } catch (const jtqException& error) {
    releaseRun(script, mode);
    writeReportLine(error, "FATAL ");
    // The commonest first mistake gets a note after the report lines: a
    // mode source that failed once the link named it.
    if (mode.status.raised && mode.sourceFile != nullptr) {
      writeStandardError(modeSourceNote(script.source.name(), kModeSourceFile));
    }
    waitKey();
    result = -1;
  }
  return result;
}

}  // namespace

int runEntry() {
  jtqConsoleSession session;

  jtqScheduleHeader header;
  jtqScript script;
  jtqMode mode;
  NameBuffer name{};

  writeOutput("Script file (*.jtq):");
  sendOutput();
  readScriptName(name);
  // From here on keys wait unechoed for the final key read.
  consoleDevice().beginKeyInput();
  script.source = jtqTextSource::file(name.data());
  return runNamedScript(script, mode, header);
}

int runScriptFile(const std::string& fileName) {
  jtqConsoleSession session;

  jtqScheduleHeader header;
  jtqScript script;
  jtqMode mode;

  consoleDevice().beginKeyInput();
  script.source = jtqTextSource::file(fileName);
  return runNamedScript(script, mode, header);
}
