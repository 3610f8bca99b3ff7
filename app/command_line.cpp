#include "app/command_line.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/entry.h"
#include "app/script_check.h"

#ifndef JTQ_VERSION
#error "JTQ_VERSION is set by the build from the project's version"
#endif

namespace {

constexpr int kUsageError = 2;

const char kSynopsis[] =
    "usage: jtq\n"
    "       jtq --check [--strict] FILE...\n"
    "       jtq --help | --version\n";

const char kDescription[] =
    "\n"
    "With no arguments, asks for a script file and plays its schedule.\n"
    "\n"
    "  --check    load each FILE as a run from this directory would, play\n"
    "             nothing, and report every problem as FILE:LINE:COLUMN\n"
    "  --strict   with --check, count warnings as errors\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

int usageError(const std::string& problem) {
  std::cerr << "jtq: " << problem << '\n' << kSynopsis;
  return kUsageError;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::istream& in) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  if (arguments.empty()) return runEntry(in);
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::cout << kSynopsis << kDescription;
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::cout << "jtq " << JTQ_VERSION << '\n';
    return 0;
  }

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
  if (!check) return usageError(files.empty() ? "--strict needs --check" : "FILE needs --check");
  if (files.empty()) return usageError("--check needs at least one FILE");
  for (const std::string& file : files) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return usageError(file + " is a directory");
  }

  bool refused = false;
  int warnings = 0;
  for (const std::string& file : files) {
    const jtqCheckOutcome outcome = checkScript(file, std::cerr);
    refused = refused || outcome.refused;
    warnings += outcome.warnings;
  }
  return refused || (strict && warnings > 0) ? 1 : 0;
}
