#include "app/fix_files.h"

#include <algorithm>
#include <filesystem>
#include <istream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "app/file_check.h"
#include "app/file_replace.h"
#include "check/check_output.h"
#include "check/check_summary.h"
#include "check/fix_rounds.h"
#include "console/console.h"
#include "console/standard_streams.h"
#include "console/terminal_stream.h"
#include "console/visible_text.h"
#include "text/text_source.h"
#include "text/unified_diff.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFileUnreadable = 2;
constexpr int kFileUnwritten = 3;

// What --fix says of a FILE beyond the check's findings, once each: the
// file's name goes before the text, the system's words at $1.
enum class jtqFixMessage {
  Fixed,
  NoSuchFile,
  Directory,
  NotRegular,
  Unreadable,
  ReadOnly,
  Changed,
  WriteFailed,
  Uncertain,
  Unsettled,
};
const char* const kFixMessages[] = {
    ": fixed: ",
    ": not fixed: there is no such file",
    ": not fixed: this is a directory, not a file",
    ": not fixed: this is not a regular file",
    ": not fixed: it cannot be read",
    ": not fixed: the file is read-only; it is as it was",
    ": not fixed: the file changed after it was read; it is as it was",
    ": not fixed: the new file could not be written ($1); the file is as it was",
    ": not fixed: not every error has a certain repair; $1",
    ": not fixed: its repairs do not settle; $1",
};

// What becomes of a text that is not fixed, at $1 of Uncertain and
// Unsettled: a FILE, and the standard input's text with and without
// --diff.
const char kFileKept[] = "the file is as it was";
const char kInputKept[] = "the text is written as it was read";
const char kInputNotDiffed[] = "no diff is written";

std::string fixMessage(jtqFixMessage id, const std::string& words = std::string()) {
  std::string text = kFixMessages[static_cast<int>(id)];
  const std::size_t at = text.find("$1");
  if (at != std::string::npos) text.replace(at, 2, words);
  return text;
}

// A name or message as safe to write: control bytes escaped, the bytes
// above 127 as they are.
std::string shown(const std::string& text) { return visibleText(text, jtqCharset::CodePage); }

// A text for standard output, a diff or a fixed script, as safe to write
// on a terminal: control bytes other than the line feed and the tab
// escaped. Written elsewhere, it is as it is, byte for byte.
std::string shownOnOutput(const std::string& text, bool terminal) {
  if (!terminal) return text;
  std::string out;
  for (const char c : text) {
    if (c == '\n' || c == '\t') {
      out += c;
    } else {
      out += shown(std::string(1, c));
    }
  }
  return out;
}

void say(const std::string& lines) { writeStandardError(lines); }

void sayOf(const std::string& file, jtqFixMessage id, const std::string& words = std::string()) {
  say("jtq: " + shown(file) + fixMessage(id, words) + "\n");
}

// The file's bytes, or a status and a message when it cannot be read.
bool readWhole(const std::string& file, std::string& text, int& status) {
  std::error_code error;
  const fs::file_status kind = fs::status(file, error);
  jtqFixMessage problem = jtqFixMessage::Unreadable;
  if (!fs::exists(kind)) {
    problem = jtqFixMessage::NoSuchFile;
  } else if (fs::is_directory(kind)) {
    problem = jtqFixMessage::Directory;
  } else if (!fs::is_regular_file(kind)) {
    problem = jtqFixMessage::NotRegular;
  } else {
    // Read as the check reads it (text/text_source.h): opened without
    // waiting and looked at again once open, so that a pipe put in its
    // place meanwhile is refused rather than waited on.
    jtqTextReader reader;
    if (reader.open(jtqTextSource::file(file), jtqTextReader::Mode::Binary)) {
      text.clear();
      const char* data = nullptr;
      std::size_t size = 0;
      while (reader.read(data, size)) text.append(data, size);
      if (!reader.failed()) return true;
    }
  }
  sayOf(file, problem);
  status = kFileUnreadable;
  return false;
}

// The standard input's bytes, read once, whole and as they are; or a
// status and a message when it cannot be read.
bool readStandardInput(std::string& text, int& status) {
  std::istream& in = binaryStandardInput();
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.bad()) return true;
  sayOf(kStandardInputName, jtqFixMessage::Unreadable);
  status = kFileUnreadable;
  return false;
}

void writeOnOutput(const std::string& text) {
  writeOutput(shownOnOutput(text, standardOutputIsTerminal()));
  flushOutput();
}

// The findings of `report` written as the check writes them, without the
// run's report lines, and their tally.
jtqCheckTally writeFindings(const jtqCheckReport& report) {
  jtqCheckStyle style;
  std::ostringstream discarded;
  std::ostringstream lines;
  const jtqCheckTally tally = writeCheckReport(report, style, discarded, lines);
  say(lines.str());
  return tally;
}

std::string placeText(const jtqSourcePlace& place) {
  return shown(place.file) + ':' + std::to_string(place.line) + ':' + std::to_string(place.column);
}

// "-" is the script on standard input: read once, checked as "<stdin>",
// and written on standard output, fixed, or as it was when it is not.
int fixFile(const std::string& file, bool diffOnly, jtqCheckTally& left) {
  const bool input = file == "-";
  const std::string name = input ? std::string(kStandardInputName) : file;
  std::string original;
  int status = 0;
  if (!(input ? readStandardInput(original, status) : readWhole(file, original, status))) {
    return status;
  }

  // The repaired texts are checked in memory, under the file's name.
  const jtqCheckAgain checkAgain = [&name](const std::string& text) {
    return checkText(jtqTextSource::memory(text, name), name);
  };
  const jtqCheckReport first = input ? checkAgain(original) : checkFile(file);
  const jtqFixRounds rounds = fixRounds(original, name, first, checkAgain);
  std::string fixed;  // the lines that say what was repaired
  for (const jtqFixMade& made : rounds.made) {
    fixed += placeText(made.place) + fixMessage(jtqFixMessage::Fixed) + shown(made.message) + " [" +
             made.code + "]\n";
  }
  if (!rounds.usable()) {
    // Repairs that do not settle, or an error left that no repair answers:
    // the file stays as it is, and its findings are those of its check.
    sayOf(name, rounds.settled ? jtqFixMessage::Uncertain : jtqFixMessage::Unsettled,
          !input ? kFileKept : diffOnly ? kInputNotDiffed : kInputKept);
    left = writeFindings(first);
    if (input && !diffOnly) writeOnOutput(original);
    return 1;
  }
  const std::string& text = rounds.text;
  if (diffOnly) {
    if (text != original) writeOnOutput(unifiedDiff(original, text, name, name));
  } else if (input) {
    writeOnOutput(text);
    say(fixed);
  } else if (text != original) {
    const jtqReplaceResult result = replaceFile(file, original, text);
    switch (result.outcome) {
      case jtqReplaceOutcome::Replaced:
        break;
      case jtqReplaceOutcome::ReadOnly:
        sayOf(file, jtqFixMessage::ReadOnly);
        return kFileUnwritten;
      case jtqReplaceOutcome::Changed:
        sayOf(file, jtqFixMessage::Changed);
        return kFileUnwritten;
      case jtqReplaceOutcome::Failed:
        sayOf(file, jtqFixMessage::WriteFailed, shown(result.reason));
        return kFileUnwritten;
    }
    say(fixed);
  }
  left = writeFindings(rounds.report);
  return 0;
}

}  // namespace

int fixFiles(const std::vector<std::string>& files, bool diffOnly) {
  int worst = 0;
  jtqCheckTally total;
  for (const std::string& file : files) {
    jtqCheckTally left;
    worst = std::max(worst, fixFile(file, diffOnly, left));
    total.errors += left.errors;
    total.warnings += left.warnings;
  }
  say(checkSummaryLine(total));
  return worst;
}
