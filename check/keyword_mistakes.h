#ifndef JTQ_CHECK_KEYWORD_MISTAKES_H_
#define JTQ_CHECK_KEYWORD_MISTAKES_H_

#include <vector>

#include "check/check_load_view.h"
#include "check/check_record.h"
#include "check/finding_table.h"
#include "repair/script_repair.h"

// Keywords written amiss: the error for one, at its word, and the words of
// a script that loads that were surely meant as keywords.

// The error for the keyword that `repair` (a GluedKeyword, KeywordCase or
// MisspelledKeyword) puts in word `repair.word` of the load: at that word,
// with the repair as its fix.
jtqPendingFinding keywordMistakeFinding(const jtqLoadView& load, const jtqRepair& repair);

// The words of a script that loads which are surely keywords written amiss,
// each mistake as the repairs that together mend it, in word order. A word
// is one only where the load expects a keyword and takes the word for
// something else, and only where guessKeyword is sure of the keyword:
// - the script's first word, for "#mode";
// - the word that the load takes for an alignment's "#aend", for "#cat"
//   (the entry it was meant to begin is then lost);
// - in an entry, from its text on, a word for "#cend" followed by one for
//   "#cat" ("Walk #cedn #Cat", "Walk#cend #cta", "Walk #cend#cat"): the
//   entry was meant to end there and the next to begin. A word for either
//   on its own is not taken, since what was meant around it is not certain.
// Whether the repairs let the script load as meant is for a load of the
// repaired words to say: these are candidates.
std::vector<std::vector<jtqRepair>> findKeywordTypos(const jtqLoadView& load);

// Makes the findings in `warnings` that follow from the mistakes in `typos`
// notes of them: each warning that `repaired`, the warnings of the load
// with the mistakes repaired (placed in the same words), does not hold
// again, by its code and word. Such a warning goes to the mistake at or
// nearest before its word, as a note of its message followed by its own
// notes, but for a note that only repeats a mistake's error at its word;
// its fix, if any, is dropped: the mistake's repair is the fix. A sort of
// `repaired`, then for each warning a search of it and a walk over the
// mistakes.
void foldConsequences(std::vector<jtqPendingFinding>& typos,
                      std::vector<jtqPendingFinding>& warnings,
                      const std::vector<jtqPendingFinding>& repaired);

#endif  // JTQ_CHECK_KEYWORD_MISTAKES_H_
