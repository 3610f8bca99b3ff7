/*
 * Recognises a header whose mode name was left out and words the error by how many modes the
 * source defines: none, one or several.
 */
#include "check/missing_mode_name.h"

#include "check/finding_table.h"
#include "check/finding_words.h"
#include "mode/mode.h"

bool missingModeNameFinding(const jtqLoadView& load, const std::vector<std::string>& names,
                            const std::string& modeSource, jtqPendingFinding& out) {
  const std::string& name = load.mode.modeName;
  if (name.empty() || name[0] != '#' || load.tokenCount() < 3) return false;
  std::string defined;
  if (names.size() == 1) {
    defined = "; it defines only " + quotedWord(names[0]) + ", which was surely meant";
  } else if (names.empty()) {
    defined = "; it defines no mode";
  } else {
    defined = "; it defines ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Three names read "a", "b" and "c": the comma goes before the second, " and " before the
      // last.
      if (i > 0) defined += i + 1 == names.size() ? " and " : ", ";
      defined += quotedWord(names[i]);
    }
  }
  jtqWordRef after = scriptWord(1);
  after.atEnd = true;
  out = finding(jtqFindingId::MissingModeName, after,
                findingText(jtqFindingId::MissingModeName,
                            {quotedWord(name), quotedWord(modeSource), defined}));
  // The edit sits directly at the end of the word, so the inserted name brings its own blank. With
  // several names the choice is open, and no fix is given.
  if (names.size() == 1) out.fix.push_back({after, " " + names[0]});
  return true;
}
