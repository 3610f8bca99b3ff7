#include "app/command_line.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "check/check_findings.h"
#include "check/check_output.h"
#include "check/finding_table.h"
#include "check/mode_source_check.h"
#include "check/script_check.h"
#include "console/console.h"
#include "console/terminal_stream.h"
#include "console/visible_text.h"
#include "errors/constants.h"
#include "errors/version.h"


namespace {

constexpr int kUsageError = 2;
// What a failed write to standard output ends the run with: 1, or 3 for
// the check, whose 1 and 2 are taken.
constexpr int kOutputFailure = 1;
constexpr int kCheckOutputFailure = 3;

const char kSynopsis[] =
    "usage: jtq [FILE]\n"
    "       jtq --check [--strict] [--ignore=CODE[,CODE...]] FILE...\n"
    "       jtq --lsp\n"
    "       jtq --help | --version\n";

const char kDescription[] =
    "\n"
    "Plays the schedule of the script FILE, or with no FILE asks for its\n"
    "name. The script's mode comes from standard.jtq in the current\n"
    "directory. The clock runs one minute a second (and keeps one processor\n"
    "core busy while it runs); when it reaches the end time, the last screen\n"
    "stays until a key is pressed.\n"
    "\n"
    "  --check    load each FILE as a run from this directory would, play\n"
    "             nothing, and report every problem as FILE:LINE:COLUMN\n"
    "             (lines and columns counted from 1); a FILE named\n"
    "             standard.jtq is checked as the mode source; a FILE\n"
    "             without problems gives no output\n"
    "  --strict   with --check, count warnings as errors\n"
    "  --ignore=CODE[,CODE...]\n"
    "             with --check, leave out the findings of these codes\n"
    "  --lsp      serve the check to an editor: a language server on\n"
    "             standard input and output, alone on the command line\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "  --         end the options: what follows are FILEs\n"
    "\n"
    "Exit status: 0 played to the end (or, with --check, every FILE loads);\n"
    "1 a failure: the script is refused by --check, standard output cannot\n"
    "be written, or memory ran out; 2 a usage error; 3 --check could not\n"
    "write its report; 255 the script was refused by a run.\n";

const char kIgnoreOption[] = "--ignore=";

// `problem` may hold an argument as it was given: it is written in its
// visible form, so that no byte of it acts as a command to a terminal.
int usageError(const std::string& problem) {
  const jtqCharset charset = localeIsUtf8() ? jtqCharset::Utf8 : jtqCharset::Ascii;
  std::cerr << "jtq: " << visibleText(problem, charset) << '\n' << kSynopsis;
  return kUsageError;
}

int outputFailure(const jtqOutputFailure& failure, int status) {
  std::cerr << "jtq: cannot write to standard output: " << failure.what() << std::endl;
  return status;
}

// Writes `text` on standard output and makes sure that it got there.
int writeAll(const std::string& text) {
  std::cout << text;
  flushOutput();
  return 0;
}

// The codes of "--ignore=A,B"; false, naming it in `unknown`, at a code
// that no finding has.
bool readIgnored(const std::string& list, std::vector<std::string>& codes, std::string& unknown) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string code = list.substr(start, comma == std::string::npos ? comma : comma - start);
    if (findingRowOfCode(code) == nullptr) {
      unknown = code;
      return false;
    }
    codes.push_back(code);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

int checkFiles(const std::vector<std::string>& files, bool strict, jtqCheckStyle style) {
  style.terminal = standardErrorIsTerminal();
  style.utf8 = localeIsUtf8();
  bool refused = false;
  int warnings = 0;
  for (const std::string& file : files) {
    // The mode source itself, by its name, wherever it lies.
    const bool modeSource = std::filesystem::path(file).filename() == kModeSourceFile;
    const jtqCheckReport report = modeSource
                                      ? checkModeSource(jtqTextSource::file(file), file)
                                      : checkScript(jtqTextSource::file(file), file,
                                                    jtqTextSource::file(kModeSourceFile),
                                                    kModeSourceFile);
    const jtqCheckTally tally = writeCheckReport(report, style, std::cout, std::cerr);
    flushOutput();
    refused = refused || report.refused;
    warnings += tally.warnings;
  }
  return refused || (strict && warnings > 0) ? 1 : 0;
}

// The command line as given, other than the no-argument run.
int runArguments(const std::vector<std::string>& arguments, bool& checking) {
  bool check = false;
  bool strict = false;
  bool ignoring = false;
  jtqCheckStyle style;
  std::vector<std::string> files;
  std::string shown;  // "--help" or "--version", whichever came first
  bool options = true;
  for (const std::string& argument : arguments) {
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--check") {
      check = true;
    } else if (options && argument == "--lsp") {
      // Alone (or with --stdio), main starts the language server instead.
      return usageError("--lsp takes no other argument");
    } else if (options && argument == "--strict") {
      strict = true;
    } else if (options && (argument == "--help" || argument == "--version")) {
      if (shown.empty()) shown = argument;
    } else if (options && argument.compare(0, sizeof kIgnoreOption - 1, kIgnoreOption) == 0) {
      std::string unknown;
      ignoring = true;
      if (!readIgnored(argument.substr(sizeof kIgnoreOption - 1), style.ignored, unknown)) {
        return usageError("unknown finding code \"" + unknown + "\" in " + argument);
      }
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      return usageError("unknown option " + argument);
    } else {
      files.push_back(argument);
    }
  }
  if (shown == "--help") return writeAll(std::string(kSynopsis) + kDescription);
  if (shown == "--version") return writeAll(std::string("jtq ") + programVersion() + "\n");
  if (!check) {
    if (strict) return usageError("--strict needs --check");
    if (ignoring) return usageError("--ignore needs --check");
    if (files.size() != 1) return usageError(files.empty() ? "no FILE to play" : "only one FILE can be played");
    // The run's own result: 0, or -1 (255) after a refused load.
    return runScriptFile(files[0]);
  }
  if (files.empty()) return usageError("--check needs at least one FILE");
  checking = true;
  return checkFiles(files, strict, style);
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::istream& in) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  bool checking = false;
  // The console takes over std::cout before the first word is written, so
  // that every write to standard output, the help's included, is checked.
  consoleDevice();
  try {
    if (arguments.empty()) return runEntry(in);
    return runArguments(arguments, checking);
  } catch (const jtqOutputFailure& failure) {
    return outputFailure(failure, checking ? kCheckOutputFailure : kOutputFailure);
  }
}

