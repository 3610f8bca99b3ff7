// The check of a mode source on its own: its definitions read as the mode's
// passes read them, "#modedef", a name, and kind words up to the next
// "#modedef" or the end of the file.
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/check_findings.h"
#include "app/check_record.h"
#include "app/finding_table.h"
#include "errors/constants.h"
#include "text/word_stream.h"

namespace {

jtqWordRef modeSourceWord(std::int64_t word) {
  jtqWordRef ref;
  ref.inModeSource = true;
  ref.word = word;
  return ref;
}

// The place keeps its default word, so the finding points at the file as a whole, not at one word.
jtqPendingFinding fileFinding(jtqFindingId id, std::initializer_list<std::string> words) {
  jtqWordRef whole;
  whole.inModeSource = true;
  return jtqPendingFinding{id, whole, findingText(id, words), {}, {}};
}

}  // namespace

// Walks the words once with two flags: expectName is set by "#modedef" for just the next word, and
// named holds while the words read belong to a definition. Findings gather in pending by word
// number, and placeFindings gives them their places at the end.
jtqCheckReport checkModeSourceFindings(const std::string& modeSourcePath,
                                       const std::string& modeSourceName) {
  jtqCheckReport report;
  std::vector<jtqPendingFinding> pending;
  std::error_code error;
  jtqWordStream input;
  if (!std::filesystem::exists(modeSourcePath, error)) {
    pending.push_back(fileFinding(jtqFindingId::NoSuchFile, {}));
  } else if (std::filesystem::is_directory(modeSourcePath, error)) {
    pending.push_back(fileFinding(jtqFindingId::DirectoryFile, {}));
  } else if (!input.open(modeSourcePath.c_str())) {
    pending.push_back(fileFinding(jtqFindingId::UnreadableFile, {"the mode source"}));
  } else {
    // The name word of the first definition of each name.
    std::unordered_map<std::string, std::int64_t> firstDefinition;
    std::string word;
    std::string name;
    std::int64_t nameWord = -1;  // of the definition being read; -1 before the first
    std::int64_t kindWords = 0;
    bool expectName = false;
    bool named = false;
    // Runs at each "#modedef" and once more after the loop, since no keyword follows the last
    // definition to end it.
    const auto endDefinition = [&]() {
      if (named && kindWords == 0) {
        pending.push_back({jtqFindingId::EmptyMode, modeSourceWord(nameWord),
                           findingText(jtqFindingId::EmptyMode, {quotedWord(name)}), {}, {}});
      }
    };
    while (input.next(word)) {
      // Words count from 0: in "#modedef day", wordsRead() is 2 once the name is read, so the name
      // is word 1.
      const std::int64_t at = input.wordsRead() - 1;
      if (expectName) {
        // The word after "#modedef" is a name, whatever it says.
        expectName = false;
        named = true;
        name = word;
        nameWord = at;
        kindWords = 0;
        // emplace keeps an entry already there, so a third definition of a name is noted against
        // the first, not the second.
        const auto [first, isNew] = firstDefinition.emplace(word, at);
        if (!isNew) {
          jtqPendingFinding twice{jtqFindingId::ModeDefinedTwice, modeSourceWord(at),
                                  findingText(jtqFindingId::ModeDefinedTwice, {quotedWord(word)}),
                                  {}, {}};
          twice.notes.push_back({modeSourceWord(first->second),
                                 findingText(jtqFindingId::NoteFirstDefinition,
                                             {quotedWord(word)})});
          pending.push_back(std::move(twice));
        }
        continue;
      }
      if (word == kModeDefKeyword) {
        endDefinition();
        expectName = true;
        // Keeps the call after the loop from reporting the same empty mode again when this keyword
        // is the last word.
        named = false;
        continue;
      }
      if (!named) continue;  // before the first definition: skipped
      // Counted before it is judged, so a definition whose words are all wrong is not also
      // reported as empty.
      ++kindWords;
      if (word != kCategoryTag && word != kAlignmentTag) {
        pending.push_back({jtqFindingId::NotAKind, modeSourceWord(at),
                           findingText(jtqFindingId::NotAKind, {quotedWord(name)}), {}, {}});
      }
    }
    endDefinition();
    // A failed read may stop short and make a mode look empty, so the file's finding replaces
    // those gathered so far.
    if (input.failed()) {
      pending.clear();
      pending.push_back(fileFinding(jtqFindingId::UnreadableFile, {"the mode source"}));
    }
    input.close();
  }
  // Must come before pending is moved from below; warnings alone leave refused as it was.
  for (const jtqPendingFinding& finding : pending) {
    if (findingRow(finding.id).level == jtqFindingLevel::Error) report.refused = true;
  }
  report.findings =
      placeFindings(std::move(pending), "", "", modeSourcePath, modeSourceName);
  return report;
}
