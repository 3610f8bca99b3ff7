#include "app/command_line.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/entry.h"
#include "app/script_check.h"
#include "console/console.h"

#ifndef JTQ_VERSION
#error "JTQ_VERSION is set by the build from the project's version"
#endif

namespace {

constexpr int kUsageError = 2;
// What a failed write to standard output ends the run with: 1, or 3 for
// the check, whose 1 and 2 are taken.
constexpr int kOutputFailure = 1;
constexpr int kCheckOutputFailure = 3;

const char kSynopsis[] =
    "usage: jtq [FILE]\n"
    "       jtq --check [--strict] FILE...\n"
    "       jtq --help | --version\n";

const char kDescription[] =
    "\n"
    "Plays the schedule of the script FILE, or with no FILE asks for its\n"
    "name. The script's mode comes from standard.jtq in the current\n"
    "directory. The clock runs one minute a second; when it reaches the end\n"
    "time, the last screen stays until a key is pressed.\n"
    "\n"
    "  --check    load each FILE as a run from this directory would, play\n"
    "             nothing, and report every problem as FILE:LINE:COLUMN\n"
    "  --strict   with --check, count warnings as errors\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "  --         end the options: what follows are FILEs\n"
    "\n"
    "Exit status: 0 played to the end (or, with --check, every FILE loads);\n"
    "1 a failure: the script is refused by --check, standard output cannot\n"
    "be written, or memory ran out; 2 a usage error; 3 --check could not\n"
    "write its report; 255 the script was refused by a run.\n";

int usageError(const std::string& problem) {
  std::cerr << "jtq: " << problem << '\n' << kSynopsis;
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

int checkFiles(const std::vector<std::string>& files, bool strict) {
  bool refused = false;
  int warnings = 0;
  for (const std::string& file : files) {
    const jtqCheckOutcome outcome = checkScript(file, std::cerr);
    flushOutput();
    refused = refused || outcome.refused;
    warnings += outcome.warnings;
  }
  return refused || (strict && warnings > 0) ? 1 : 0;
}

// The command line as given, other than the no-argument run.
int runArguments(const std::vector<std::string>& arguments, bool& checking) {
  if (arguments.size() == 1 && arguments[0] == "--help") return writeAll(std::string(kSynopsis) + kDescription);
  if (arguments.size() == 1 && arguments[0] == "--version") return writeAll(std::string("jtq ") + JTQ_VERSION + "\n");

  bool check = false;
  bool strict = false;
  std::vector<std::string> files;
  bool options = true;
  for (const std::string& argument : arguments) {
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--check") {
      check = true;
    } else if (options && argument == "--strict") {
      strict = true;
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      return usageError("unknown option " + argument);
    } else {
      files.push_back(argument);
    }
  }
  if (!check) {
    if (strict) return usageError("--strict needs --check");
    if (files.size() != 1) return usageError(files.empty() ? "no FILE to play" : "only one FILE can be played");
    // The run's own result: 0, or -1 (255) after a refused load.
    return runScriptFile(files[0]);
  }
  if (files.empty()) return usageError("--check needs at least one FILE");
  for (const std::string& file : files) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return usageError(file + " is a directory");
  }
  checking = true;
  return checkFiles(files, strict);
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
