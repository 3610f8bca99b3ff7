#ifndef JTQ_REPAIR_SCRIPT_REPAIR_H_
#define JTQ_REPAIR_SCRIPT_REPAIR_H_

#include <cstdint>
#include <string>
#include <vector>

#include "repair/keyword_guess.h"
#include "repair/word_copy.h"
#include "script/script.h"

class jtqMode;

// The mistake behind a refused load, where it was made, and the repair
// that a person would make: derived from the words and the records that
// the failed load left, so that the load itself stays the only judge of
// what a script is. A repair is given only where it is certain.
struct jtqRepair {
  enum class Mistake {
    None,           // no repair is certain
    MissingCend,    // insert "#cend" after word `word`
    MissingAend,    // insert "#aend" after the last word, `word`
    GluedKeyword,   // split word `word` before its byte `offset`
    KeywordCase,    // replace word `word` by `keyword`
    MisspelledKeyword,  // replace word `word` by `keyword`
    MissingHeader,  // the script does not begin with "#mode"; no repair
    WrongName,      // replace word `word`, the link or the mode's name, by `keyword`
  };
  Mistake mistake = Mistake::None;
  std::int64_t word = -1;
  std::string keyword;      // the keyword meant, or missing
  std::size_t offset = 0;   // GluedKeyword: where the second part begins
  // MissingCend: the category that runs on, by its "#cat", and the word
  // that it runs into (-1: the end of the script).
  std::int64_t opened = -1;
  std::int64_t ranInto = -1;
};

// What a search for the category that ran into the next one learnt, for
// a later search over the same records: the first `clean` categories of
// the alignment at record `alignment` hold no "#cat" among their entries.
struct jtqOverrunScan {
  std::int32_t alignment = -1;  // -1: nothing known
  std::size_t clean = 0;

  // Keeps what stays known once a load is taken up again at `point` under
  // `mode`: the categories before the point stand as they were read.
  void keepBefore(const jtqMode& mode, jtqBuildPoint point);
};

// The repair of the load of `script` under `mode` that ended with report
// code `code` (the first report line's). `modeNames`: the names that the
// mode source defines, for a mode name one edit away from one of them.
// `scan`, when given: what an earlier search of these records learnt, used
// and brought up to date; the repair is the same with it as without.
jtqRepair findRepair(const jtqScript& script, const jtqMode& mode, std::int32_t code,
                     const std::vector<std::string>& modeNames,
                     jtqOverrunScan* scan = nullptr);

// What a repair's edit reaches of the words that it is made in.
struct jtqRepairReach {
  // The first word that the edit changes, or before which it inserts one;
  // every word before it stays as it is. -1 for a repair that edits none.
  std::int64_t firstChanged = -1;
  // Whether every "#cat" and "#aend" word stays one, and none is added: the
  // keywords by which an alignment counts its categories stand as they
  // were, in the same order.
  bool countKept = true;
  // The first word after the edit that it leaves as it is, with every one
  // after it, each then `shift` places on (-1: a repair that edits none).
  std::int64_t firstKept = -1;
  std::int32_t shift = 0;
};

// The reach of `repair` in the words of `script`, before it is made.
jtqRepairReach repairReach(const jtqRepair& repair, const jtqScript& script);

// The repair of word `word` that guessKeyword took for `guess`: a
// GluedKeyword, KeywordCase or MisspelledKeyword, or Mistake::None for no
// guess.
jtqRepair repairOfGuess(std::int64_t word, const jtqKeywordGuess& guess);

// Makes the repair in `copy`, whose words are those of `script` above.
// Does nothing for a repair of Mistake::None or MissingHeader.
void applyRepair(const jtqRepair& repair, jtqWordCopy& copy);

// Of `names`, the one nearest to `name`: the only one equal to it but for
// letter case, or else the only one within one edit of it; empty when no
// name, or more than one, is that near.
std::string nearestName(const std::string& name, const std::vector<std::string>& names);

#endif  // JTQ_REPAIR_SCRIPT_REPAIR_H_
