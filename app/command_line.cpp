/*
 * Turns the program's arguments into one run and its exit status: the interactive run when there
 * are none, otherwise help, version, a repair, a check or the playing of one script. A single pass
 * over the arguments collects flags and file names, and whether they go together is judged after
 * it, so options may come in any order. A failed write to standard output travels as an exception
 * to one handler at the bottom, and a flag raised just before a check or a repair begins tells
 * that handler which status to return.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/file_check.h"
#include "app/fix_files.h"
#include "check/check_findings.h"
#include "check/check_output.h"
#include "check/check_summary.h"
#include "check/finding_table.h"
#include "check/named_report_lines.h"
#include "console/binary_streams.h"
#include "console/console.h"
#include "console/standard_streams.h"
#include "console/terminal_stream.h"
#include "console/visible_text.h"
#include "errors/version.h"


namespace {

constexpr int kUsageError = 2;
// What a failed write to standard output ends the run with: 1, or 3 for
// the check, whose 1 and 2 are taken.
constexpr int kOutputFailure = 1;
constexpr int kCheckOutputFailure = 3;

// Follows the message of each usage error too; the longer text below is printed only by --help,
// which joins the two.
const char kSynopsis[] =
    "usage: jtq [FILE]\n"
    "       jtq --check [--strict] [--ignore=CODE[,CODE...]] FILE...\n"
    "       jtq --fix [--diff] FILE...\n"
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
    "             standard.jtq is checked as the mode source, - is a\n"
    "             script read from standard input, <stdin> in the places;\n"
    "             a FILE without problems gives no output\n"
    "  --strict   with --check, count warnings as errors\n"
    "  --ignore=CODE[,CODE...]\n"
    "             with --check, leave out the findings of these codes\n"
    "  --max-errors=N\n"
    "             with --check, stop after N errors in a FILE (50 unless\n"
    "             given; 0: no limit); a check that stops says that more\n"
    "             may follow\n"
    "  --fix      make every certain repair that the check finds in each\n"
    "             FILE, again until none is left, and write the FILE back;\n"
    "             say each repair and each finding left as FILE:LINE:COLUMN;\n"
    "             - is a script read from standard input and written, fixed\n"
    "             (or as it was when it cannot be), on standard output\n"
    "  --diff     with --fix, write the repairs as a unified diff on standard\n"
    "             output and change nothing\n"
    "  --lsp      serve the check to an editor: a language server on\n"
    "             standard input and output, alone on the command line\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "  --         end the options: what follows are FILEs\n"
    "\n"
    "Exit status: 0 played to the end (or, with --check, every FILE loads);\n"
    "1 a failure: the script is refused by --check, standard output cannot\n"
    "be written, or memory ran out; 2 a usage error; 3 --check could not\n"
    "write its report; 255 the script was refused by a run. --fix: 0 what is\n"
    "left loads, 1 an error is left (the FILE is then untouched), 2 a FILE\n"
    "cannot be read, 3 a FILE cannot be written back (it is then untouched).\n";

// These are arrays and not pointers, so that sizeof gives their length with the ending zero: less
// one, 9 characters here and 13 for the next. The parser uses that both to match the prefix and to
// cut it off.
const char kIgnoreOption[] = "--ignore=";
const char kMaxErrorsOption[] = "--max-errors=";

// The N of "--max-errors=N": digits only, at most a million; false
// otherwise.
bool readMaxErrors(const std::string& text, int& count) {
  // Seven digits make at most 9999999, so the sum below cannot overflow an int. The length counts
  // leading zeros: "0000050" reads as 50, but "00000050" is refused.
  if (text.empty() || text.size() > 7) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Seven digits can still pass the limit: "1000000" is taken, "1000001" is not. `count` is set
  // only after this test, so a refused text leaves the caller's value as it was.
  if (value > 1000000) return false;
  count = value;
  return true;
}

// `problem` may hold an argument as it was given: it is written in its
// visible form, so that no byte of it acts as a command to a terminal.
int usageError(const std::string& problem) {
  const jtqCharset charset = localeIsUtf8() ? jtqCharset::Utf8 : jtqCharset::Ascii;
  // Only `problem` is converted; the line end and the synopsis are added afterwards and go out as
  // written.
  writeStandardError("jtq: " + visibleText(problem, charset) + '\n' + kSynopsis);
  return kUsageError;
}

// The caller picks the status, since only it knows whether a check or a repair was under way when
// the write failed.
int outputFailure(const jtqOutputFailure& failure, int status) {
  writeStandardError(std::string("jtq: cannot write to standard output: ") + failure.what() + "\n");
  return status;
}

// Writes `text` on standard output and makes sure that it got there.
int writeAll(const std::string& text) {
  writeOutput(text);
  // The flush makes a failed write show before 0 is returned; the failure then leaves as
  // jtqOutputFailure, which runCommandLine turns into a message and a status.
  flushOutput();
  return 0;
}

// The codes of "--ignore=A,B"; false, naming it in `unknown`, at a code
// that no finding has.
bool readIgnored(const std::string& list, std::vector<std::string>& codes, std::string& unknown) {
  // For "A,B" the first turn takes "A" and moves `start` to 2; the second finds no comma, takes
  // the rest, "B", and ends. A trailing comma leaves `start` at the end of the text, where substr
  // still works and gives an empty code, looked up like the others.
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string code = list.substr(start, comma == std::string::npos ? comma : comma - start);
    if (findingRowOfCode(code) == nullptr) {
      unknown = code;
      return false;
    }
    // Codes are appended, so a second --ignore adds to the first. Those before an unknown code
    // stay in the list, which does no harm as the caller then ends with a usage error.
    codes.push_back(code);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Checks the files in the order given and returns 1 when one is refused, or when `strict` is set
// and anything was found, else 0. `style` is a copy, because the facts about the terminal are
// filled in here.
int checkFiles(const std::vector<std::string>& files, bool strict, jtqCheckStyle style,
               const jtqCheckOptions& options) {
  style.terminal = standardErrorIsTerminal();
  const int columns = style.terminal ? standardErrorColumns() : 0;
  // A width of 0 or less means that none could be learned, so the style gets the constant for an
  // unknown width and no negative number is cast to an unsigned one.
  style.columns = columns > 0 ? static_cast<std::size_t>(columns) : kUnknownTerminalColumns;
  style.utf8 = localeIsUtf8();
  // The findings of a big script are megabytes of lines for whoever reads
  // them from a pipe.
  if (!style.terminal) enlargeStandardErrorPipe();
  bool refused = false;
  // Errors are counted too: a script that loads may still hold a keyword
  // written amiss.
  int findings = 0;
  // Kept over all files for the closing summary, while `findings` and `refused` decide the exit
  // status.
  jtqCheckTally total;
  for (const std::string& file : files) {
    // "-": the script on standard input, read once, into memory.
    jtqCheckReport report =
        file == "-" ? checkStandardInput(standardInputStream(), options) : checkFile(file, options);
    // With a single file the lines stay as the check made them; with several, each needs its
    // file's name to tell the reports apart.
    if (files.size() > 1) {
      report.reportLines =
          namedReportLines(report.reportLines, file == "-" ? kStandardInputName : file);
    }
    const jtqCheckTally tally =
        writeCheckReport(report, style, standardOutputStream(), standardErrorStream());
    // Flushing after each file brings out a failed write before the next file is checked.
    flushOutput();
    refused = refused || report.refused;
    findings += tally.errors + tally.warnings;
    total.errors += tally.errors;
    total.warnings += tally.warnings;
  }
  writeStandardError(checkSummaryLine(total));
  // A file that loads but draws one warning gives 0 without --strict and 1 with it; a refused file
  // gives 1 either way.
  return refused || (strict && findings > 0) ? 1 : 0;
}

// The command line as given, other than the no-argument run.
int runArguments(const std::vector<std::string>& arguments, bool& checking) {
  // The flags are only noted in the loop, which itself ends the run just for an argument it cannot
  // accept. `ignoring` and `capping` record that the option was given, since the stored values
  // alone need not show it: a cap may equal the default.
  bool check = false;
  bool fix = false;
  bool diff = false;
  bool strict = false;
  bool ignoring = false;
  bool capping = false;
  jtqCheckStyle style;
  jtqCheckOptions checkOptions;
  std::vector<std::string> files;
  std::string shown;  // "--help" or "--version", whichever came first
  bool options = true;
  for (const std::string& argument : arguments) {
    // Only the first "--" is dropped. After it `options` is false and every branch but the last is
    // closed, so in "-- --check" the second word is a file name.
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--check") {
      check = true;
    } else if (options && argument == "--fix") {
      fix = true;
    } else if (options && argument == "--diff") {
      diff = true;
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
    } else if (options && argument.compare(0, sizeof kMaxErrorsOption - 1, kMaxErrorsOption) == 0) {
      capping = true;
      // A repeated --max-errors overwrites the earlier count, where --ignore adds up.
      if (!readMaxErrors(argument.substr(sizeof kMaxErrorsOption - 1), checkOptions.maxErrors)) {
        return usageError("--max-errors takes a count from 0 (no limit) to 1000000, not " + argument);
      }
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      return usageError("unknown option " + argument);
    } else {
      files.push_back(argument);
    }
  }
  // Answered before the combinations are judged, so "--help --strict" shows the help and does not
  // complain that --check is absent.
  if (shown == "--help") return writeAll(std::string(kSynopsis) + kDescription);
  if (shown == "--version") return writeAll(std::string("jtq ") + programVersion() + "\n");
  if (fix) {
    if (check) return usageError("--fix and --check go alone");
    if (strict) return usageError("--strict needs --check");
    if (ignoring) return usageError("--ignore needs --check");
    if (capping) return usageError("--max-errors needs --check");
    if (files.empty()) return usageError("--fix needs at least one FILE");
    // Standard input can be read to its end only once; a second "-" would find nothing left. A "-"
    // given after "--" counts as well.
    if (std::count(files.begin(), files.end(), "-") > 1) {
      return usageError("standard input (-) can be fixed only once");
    }
    // Raised only once the arguments are accepted and before any work, so that a failed write
    // during the repair ends with kCheckOutputFailure.
    checking = true;
    return fixFiles(files, diff);
  }
  // From here on --fix is known to be absent, so --diff has nothing to act on.
  if (diff) return usageError("--diff needs --fix");
  if (!check) {
    if (strict) return usageError("--strict needs --check");
    if (ignoring) return usageError("--ignore needs --check");
    if (capping) return usageError("--max-errors needs --check");
    if (files.size() != 1) return usageError(files.empty() ? "no FILE to play" : "only one FILE can be played");
    // The run's own result: 0, or -1 (255) after a refused load.
    return runScriptFile(files[0]);
  }
  if (files.empty()) return usageError("--check needs at least one FILE");
  if (std::count(files.begin(), files.end(), "-") > 1) {
    return usageError("standard input (-) can be checked only once");
  }
  checking = true;
  // The check and the writing of its report each take the list of ignored codes, so both get the
  // same one.
  checkOptions.ignored = style.ignored;
  return checkFiles(files, strict, style, checkOptions);
}

}  // namespace

// `checking` is handed down by reference because an exception brings no return value back: the
// handler reads from it how far the run had come. Exceptions of other types pass through to the
// caller.
int runCommandLine(int argc, const char* const* argv) {
  // Skips the program's name. With argc 0 both ends are argv itself, which gives an empty list and
  // not a range that runs backwards; argc 3 gives two arguments.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  bool checking = false;
  // Every write to standard output goes through the console, the help's
  // included, so that each is checked; the console is made before any.
  consoleDevice();
  try {
    if (arguments.empty()) return runEntry();
    return runArguments(arguments, checking);
  } catch (const jtqOutputFailure& failure) {
    return outputFailure(failure, checking ? kCheckOutputFailure : kOutputFailure);
  }
}

