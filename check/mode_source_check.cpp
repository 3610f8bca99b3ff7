// The check of a mode source on its own: its definitions read as the mode's
// passes read them, "#modedef", a name, and kind words up to the next
// "#modedef" or the end of the file.
#include "check/mode_source_check.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/check_record.h"
#include "check/file_finding.h"
#include "check/finding_table.h"
#include "check/finding_words.h"
#include "errors/constants.h"
#include "errors/exception.h"
#include "errors/report_line.h"
#include "mode/grouping_kind.h"
#include "mode/mode.h"
#include "mode/mode_definitions.h"
#include "repair/keyword_guess.h"
#include "text/text_source.h"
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
// so that a file of many such names still costs a bounded number of
// passes over its words.
constexpr int kMaxRunsOfNames = 16;

// What a run takes for the mode `name` of the mode source of `words`, by
// the run's own two passes: ", so it takes "cat align"", or ", so a script
// that names it is refused ("..." : N)".
std::string whatARunTakes(const std::vector<std::string>& words, const std::string& name) {
  const jtqModeTaken taken = takeMode(words, name);
  if (taken.refusal != nullptr) {
    return ", so a script that names it is refused (" + reportOf(*taken.refusal) + ")";
  }
  std::string kinds;
  for (const std::int32_t kind : taken.kinds) {
    if (!kinds.empty()) kinds += ' ';
    kinds += kind == Alignment ? kAlignmentTag : kCategoryTag;
  }
  return ", so it takes " + quotedWord(kinds);
}

// The finding of the word `word`, word `at` of the file, in the mode
// `name` (quoted), that is no kind: a kind in another case or one edit
// away, with that kind as its certain repair, or a word that is no kind.
jtqPendingFinding notAKindFinding(const std::string& word, std::int64_t at,
                                  const std::string& name) {
  const jtqKeywordGuess guess = guessKindWord(word);
  if (guess.kind == jtqKeywordGuess::Kind::None) {
    return finding(jtqFindingId::NotAKind, modeSourceWord(at),
                   findingText(jtqFindingId::NotAKind, {name}));
  }
  const bool inCase = guess.kind == jtqKeywordGuess::Kind::Case;
  jtqPendingFinding typo =
      finding(jtqFindingId::MisspelledKind, modeSourceWord(at),
              findingText(jtqFindingId::MisspelledKind,
                          {quotedWord(word), name,
                           inCase ? std::string(", since kinds are matched case included") : "",
                           quotedWord(guess.keyword)}));
  typo.fix.push_back({modeSourceWord(at), guess.keyword});
  return typo;
}

// The definitions' findings: a name defined again (with what a run then
// takes), and, of a name defined once, no kind words or a word that is no
// kind, each of which makes a run refuse a script that names it.
std::vector<jtqPendingFinding> definitionFindings(jtqWordStream& input) {
  std::vector<std::string> words;
  for (std::string word; input.next(word);) words.push_back(word);
  std::vector<jtqDefinition> definitions;
  for (const jtqModeDefinition& read : listModeDefinitions(words)) {
    if (!read.named) continue;
    const auto nameWord = static_cast<std::int64_t>(read.keyword) + 1;
    jtqDefinition definition{read.name, nameWord, static_cast<std::int64_t>(read.kinds.size()), {}};
    for (std::size_t k = 0; k < read.kinds.size(); ++k) {
      if (read.kinds[k] != kCategoryTag && read.kinds[k] != kAlignmentTag) {
        definition.notKinds.push_back(nameWord + 1 + static_cast<std::int64_t>(k));
      }
    }
    definitions.push_back(std::move(definition));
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
        pending.push_back(notAKindFinding(words[static_cast<std::size_t>(at)], at, name));
      }
      continue;
    }
    const jtqDefinition& first = definitions[same.front()];
    if (&first == &definition) continue;
    // Said once a name, at its second definition.
    if (&definitions[same[1]] != &definition) continue;
    const std::string takes =
        runs++ < kMaxRunsOfNames ? whatARunTakes(words, definition.name) : std::string();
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

jtqCheckReport checkModeSource(const jtqTextSource& modeSource, const std::string& name) {
  jtqCheckReport report;
  std::vector<jtqPendingFinding> pending;
  jtqWordStream input;
  if (!input.open(modeSource)) {
    const jtqFileFinding why = fileFindingOf(modeSource);
    pending.push_back(fileFinding(why.id, {why.id == jtqFindingId::UnreadableFile
                                               ? std::string("the mode source")
                                               : why.kind}));
  } else {
    pending = definitionFindings(input);
    if (input.failed()) {
      pending.clear();
      pending.push_back(fileFinding(jtqFindingId::UnreadableFile, {"the mode source"}));
    }
    input.close();
  }
  for (const jtqPendingFinding& finding : pending) {
    if (findingRow(finding.id).level == jtqFindingLevel::Error) report.refused = true;
  }
  report.findings = placeFindings(std::move(pending), jtqTextSource(), "", modeSource, name);
  return report;
}
