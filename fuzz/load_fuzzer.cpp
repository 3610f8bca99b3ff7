// Coverage-guided fuzzing of a whole run: the load of a script and its mode
// source, a bounded stretch of playback on the captured console, and the
// releases; then the script check of the same files, which must agree with
// the load.
//
// Input format: the bytes before the first NUL byte are the script file;
// the bytes after it are "standard.jtq". An input without a NUL byte is all
// script, played against the shipped example's mode source. (A NUL inside
// a script word is therefore left to the unit and end-to-end tests; the
// mode-source part may hold any bytes.)
//
// Both files are written into a private temporary directory, made at start
// and removed at exit, which is the working directory while one input runs,
// so "standard.jtq" is found by its relative name as in a real run. Between
// inputs the fuzzer is back in the directory it was started in, so relative
// corpus paths keep working; crash files go there too unless
// -artifact_prefix says otherwise.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_findings.h"
#include "check/check_output.h"
#include "check/check_record.h"
#include "check/mode_source_check.h"
#include "check/script_check.h"
#include "errors/error_table.h"
#include "mode/mode.h"
#include "playback/playback.h"
#include "script/load_pipeline.h"
#include "script/script.h"
#include "tests/support/captured_console.h"

namespace {

// A schedule that never reaches its end time would play for ever; the run
// stops after this many simulated minutes. Two hours reach every minute
// wrap and the hour after it.
constexpr long long kMaxMinutes = 120;

constexpr char kScriptName[] = "fuzz.jtq";
constexpr char kDefaultModeSource[] = "#modedef day\ncat align\n#modedef notes\ncat\n";

// Thrown by the console's clock once the minute budget is spent. It is no
// jtqException, so nothing in the program catches it: it unwinds playback
// as any foreign failure would.
struct jtqPlaybackBudgetSpent {};

// The captured console with a clock that moves a whole minute's wait per
// reading (so a wait takes exactly two readings) and that ends playback
// after kMaxMinutes waits.
class jtqBudgetConsole : public jtqCapturedConsole {
 public:
  jtqBudgetConsole() {
    keepFrames = false;
    clockStep = 1000;
  }
  int readClock() override {
    if (clockReadings >= 2 * kMaxMinutes) throw jtqPlaybackBudgetSpent{};
    return jtqCapturedConsole::readClock();
  }
};

std::string workDirectory;
int startDirectory = -1;
std::vector<std::string> arguments;
std::vector<char*> argumentPointers;

void removeWorkDirectory() {
  std::error_code ignored;
  if (!workDirectory.empty()) std::filesystem::remove_all(workDirectory, ignored);
}

void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!file) std::abort();
}

// The bytes of the file `name`, as they are stored.
std::string fileBytes(const char* name) {
  std::ifstream file(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool samePlace(const jtqSourcePlace& a, const jtqSourcePlace& b) {
  return a.file == b.file && a.line == b.line && a.column == b.column && a.length == b.length;
}

// Whether two reports say the same: verdict, report lines, and each
// finding with its place, message, notes and fix.
bool sameReport(const jtqCheckReport& a, const jtqCheckReport& b) {
  if (a.refused != b.refused || a.reportLines != b.reportLines) return false;
  if (a.findings.size() != b.findings.size()) return false;
  for (std::size_t i = 0; i < a.findings.size(); ++i) {
    const jtqCheckFinding& x = a.findings[i];
    const jtqCheckFinding& y = b.findings[i];
    if (x.severity != y.severity || x.code != y.code || !samePlace(x.place, y.place) ||
        x.message != y.message || x.notes.size() != y.notes.size() ||
        x.fix.size() != y.fix.size()) {
      return false;
    }
    for (std::size_t k = 0; k < x.notes.size(); ++k) {
      if (!samePlace(x.notes[k].place, y.notes[k].place) || x.notes[k].text != y.notes[k].text) {
        return false;
      }
    }
    for (std::size_t k = 0; k < x.fix.size(); ++k) {
      if (!samePlace(x.fix[k].place, y.fix[k].place) || x.fix[k].text != y.fix[k].text) {
        return false;
      }
    }
  }
  return true;
}

// True when `text` is nothing but whole report lines of the error table:
// what the load may write, and all it may write.
bool onlyReportLines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return false;
    const std::string line = text.substr(start, end - start);
    bool known = false;
    for (std::size_t i = 0; i < kErrorTableSize && !known; ++i) {
      known = line == std::string(kErrorTable[i]->message) + " : " +
                          std::to_string(kErrorTable[i]->code);
    }
    if (!known) return false;
    start = end + 1;
  }
  return true;
}

// The run as the entry makes it, from the count pass to the releases, with
// playback bounded and the key read answered at once.
void runOnce() {
  jtqBudgetConsole console;
  jtqScheduleHeader header;
  jtqScript script;
  jtqMode mode;
  script.source = jtqTextSource::file(kScriptName);

  bool loaded = false;
  try {
    loadScript(script, mode);
    loaded = true;
  } catch (const jtqException& error) {
    // Only the tests between stages throw, and only when a status is raised.
    if (error.code != errMainRoutine.code) std::abort();
    if (!script.status.raised && !mode.status.raised) std::abort();
  }
  if (loaded && (script.status.raised || mode.status.raised)) std::abort();
  if (!onlyReportLines(console.output())) std::abort();

  if (loaded) {
    try {
      playSchedule(script, mode, header);
      waitKey();
    } catch (const jtqPlaybackBudgetSpent&) {
      // A schedule that never ends: stopped, as a user would stop it.
    }
  }
  releaseLoad(script, mode);
  releaseTokens(script.tokens);

  // The check loads the same files through the same code: it must refuse
  // exactly what the load refused, and never crash on the way.
  // Its repairs end after a bounded number of rounds, one error each.
  const jtqCheckReport report =
      checkScript(jtqTextSource::file(kScriptName), kScriptName,
                  jtqTextSource::file("standard.jtq"), "standard.jtq");
  if (report.refused == loaded) std::abort();
  const auto errors = std::count_if(report.findings.begin(), report.findings.end(),
                                    [](const jtqCheckFinding& f) { return f.severity == jtqSeverity::Error; });
  // A script that loads gets no error but for a keyword written amiss,
  // which its load took for another word.
  const auto keywordMistakes =
      std::count_if(report.findings.begin(), report.findings.end(), [](const jtqCheckFinding& f) {
        return f.code == "glued-keyword" || f.code == "keyword-case" ||
               f.code == "misspelled-keyword";
      });
  if (report.refused ? errors == 0 : errors > keywordMistakes) std::abort();
  if (errors > kMaxCheckErrors) std::abort();
  if (!report.refused && report.reportLines != "") std::abort();
  // The editor's way, the same texts from memory: the same report.
  const jtqTextSource scriptText = jtqTextSource::memory(fileBytes(kScriptName));
  const jtqTextSource modeSourceText = jtqTextSource::memory(fileBytes("standard.jtq"));
  if (!sameReport(checkScript(scriptText, kScriptName, modeSourceText, "standard.jtq"), report)) {
    std::abort();
  }
  // Both forms of the report, with their source lines, and the mode
  // source checked on its own.
  for (const bool terminal : {false, true}) {
    std::ostringstream out;
    std::ostringstream diagnostics;
    jtqCheckStyle style;
    style.terminal = terminal;
    writeCheckReport(report, style, out, diagnostics);
    if (out.str() != report.reportLines) std::abort();
  }
  const jtqCheckReport modeSource =
      checkModeSource(jtqTextSource::file("standard.jtq"), "standard.jtq");
  if (!sameReport(checkModeSource(modeSourceText, "standard.jtq"), modeSource)) std::abort();
  std::ostringstream out;
  std::ostringstream diagnostics;
  writeCheckReport(modeSource, jtqCheckStyle(), out, diagnostics);
}

// A crash found while inside the work directory must not be written there:
// without an -artifact_prefix of its own, the fuzzer gets the starting
// directory's absolute path.
void pinArtifactPrefix(int* argc, char*** argv) {
  for (int i = 0; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) return;
  }
  arguments.assign(*argv, *argv + *argc);
  arguments.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
  for (std::string& argument : arguments) argumentPointers.push_back(argument.data());
  argumentPointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = argumentPointers.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  pinArtifactPrefix(argc, argv);
  startDirectory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string pattern = (std::filesystem::temp_directory_path() / "jtq-fuzz-XXXXXX").string();
  if (startDirectory < 0 || mkdtemp(pattern.data()) == nullptr) {
    std::perror("jtq fuzzer: working directory");
    std::abort();
  }
  workDirectory = pattern;
  std::atexit(removeWorkDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (chdir(workDirectory.c_str()) != 0) std::abort();
  const void* nul = std::memchr(data, 0, size);
  const std::size_t scriptSize =
      nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data) : size;
  writeFile(kScriptName, data, scriptSize);
  if (nul != nullptr) {
    writeFile("standard.jtq", data + scriptSize + 1, size - scriptSize - 1);
  } else {
    writeFile("standard.jtq", reinterpret_cast<const std::uint8_t*>(kDefaultModeSource),
              sizeof kDefaultModeSource - 1);
  }
  runOnce();
  if (fchdir(startDirectory) != 0) std::abort();
  return 0;
}
