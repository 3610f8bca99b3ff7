// The check of a mode source on its own: its definitions read as the mode's
// passes read them, "#modedef", a name, and kind words up to the next
// "#modedef" or the end of the file.
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/check_findings.h"
#include "check/check_load_view.h"
#include "check/check_record.h"
#include "check/file_finding.h"
#include "check/finding_table.h"
#include "errors/constants.h"
#include "errors/exception.h"
#include "mode/grouping_kind.h"
#include "mode/mode.h"
#include "text/word_stream.h"

namespace {

jtqWordRef modeSourceWord(std::int64_t word) {
  jtqWordRef ref;
  ref.inModeSource = true;
  ref.word = word;
  return ref;
}

jtqPendingFinding fileFinding(jtqFindingId id, std::initializer_list<std::string> words) {
  return finding(id, modeSourceWord(-1), findingText(id, words));
}

// One definition as the file holds it: its name word, and its kind words
// that are no kind.
struct jtqDefinition {
  std::string name;
  std::int64_t nameWord = 0;
  std::int64_t kindWords = 0;
  std::vector<std::int64_t> notKinds;
};

// How many names defined more than once get a run's passes of their own,
// so that a file of many such names is still read a bounded number of
// times.
constexpr int kMaxRunsOfNames = 16;

// What a run takes for the mode `name` of the mode source `path`, by the
// run's own two passes: ", so it takes "cat align"", or ", so a script
// that names it is refused ("..." : N)".
std::string whatARunTakes(const std::string& path, const std::string& name) {
  jtqMode mode;
  mode.modeName = name;
  mode.sourceFile = path.c_str();
  jtqReportLog log;
  int result = mode.countKinds();
  if (result == 0) {
    mode.kinds = std::vector<std::int32_t>(static_cast<std::size_t>(mode.kindCount), Category);
    result = mode.readKinds();
  }
  if (result != 0 && !log.lines.empty()) {
    return ", so a script that names it is refused (" + reportOf(log.lines.front()) + ")";
  }
  std::string kinds;
  for (const std::int32_t kind : mode.kinds) {
    if (!kinds.empty()) kinds += ' ';
    kinds += kind == Alignment ? kAlignmentTag : kCategoryTag;
  }
  return ", so it takes " + quotedWord(kinds);
}

// The definitions' findings: a name defined again (with what a run then
// takes), and, of a name defined once, no kind words or a word that is no
// kind, each of which makes a run refuse a script that names it.
std::vector<jtqPendingFinding> definitionFindings(jtqWordStream& input, const std::string& path) {
  std::vector<jtqDefinition> definitions;
  std::string word;
  bool expectName = false;
  while (input.next(word)) {
    const std::int64_t at = input.wordsRead() - 1;
    if (expectName) {
      // The word after "#modedef" is a name, whatever it says.
      expectName = false;
      definitions.push_back({word, at, 0, {}});
    } else if (word == kModeDefKeyword) {
      expectName = true;
    } else if (!definitions.empty()) {
      // Words before the first definition are skipped.
      jtqDefinition& definition = definitions.back();
      ++definition.kindWords;
      if (word != kCategoryTag && word != kAlignmentTag) definition.notKinds.push_back(at);
    }
  }
  std::unordered_map<std::string, std::vector<std::size_t>> byName;
  for (std::size_t i = 0; i < definitions.size(); ++i) byName[definitions[i].name].push_back(i);

  std::vector<jtqPendingFinding> pending;
  int runs = 0;
  for (const jtqDefinition& definition : definitions) {
    const std::vector<std::size_t>& same = byName[definition.name];
    const std::string name = quotedWord(definition.name);
    if (same.size() == 1) {
      if (definition.kindWords == 0) {
        pending.push_back(finding(jtqFindingId::EmptyMode, modeSourceWord(definition.nameWord),
                                  findingText(jtqFindingId::EmptyMode, {name})));
      }
      for (const std::int64_t at : definition.notKinds) {
        pending.push_back(finding(jtqFindingId::NotAKind, modeSourceWord(at),
                                  findingText(jtqFindingId::NotAKind, {name})));
      }
      continue;
    }
    const jtqDefinition& first = definitions[same.front()];
    if (&first == &definition) continue;
    // Said once a name, at its second definition.
    if (&definitions[same[1]] != &definition) continue;
    const std::string takes =
        runs++ < kMaxRunsOfNames ? whatARunTakes(path, definition.name) : std::string();
    jtqPendingFinding twice =
        finding(jtqFindingId::ModeDefinedTwice, modeSourceWord(definition.nameWord),
                findingText(jtqFindingId::ModeDefinedTwice, {name, takes}));
    twice.notes.push_back({modeSourceWord(first.nameWord),
                           findingText(jtqFindingId::NoteFirstDefinition, {name})});
    pending.push_back(std::move(twice));
  }
  return pending;
}

}  // namespace

jtqCheckReport checkModeSourceFindings(const std::string& modeSourcePath,
                                       const std::string& modeSourceName) {
  jtqCheckReport report;
  std::vector<jtqPendingFinding> pending;
  jtqWordStream input;
  if (!input.open(modeSourcePath.c_str())) {
    const jtqFileFinding why = fileFindingOf(modeSourcePath);
    pending.push_back(fileFinding(why.id, {why.id == jtqFindingId::UnreadableFile
                                               ? std::string("the mode source")
                                               : why.kind}));
  } else {
    pending = definitionFindings(input, modeSourcePath);
    if (input.failed()) {
      pending.clear();
      pending.push_back(fileFinding(jtqFindingId::UnreadableFile, {"the mode source"}));
    }
    input.close();
  }
  for (const jtqPendingFinding& finding : pending) {
    if (findingRow(finding.id).level == jtqFindingLevel::Error) report.refused = true;
  }
  report.findings =
      placeFindings(std::move(pending), "", "", modeSourcePath, modeSourceName);
  return report;
}
