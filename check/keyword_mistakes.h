#ifndef JTQ_CHECK_KEYWORD_MISTAKES_H_
#define JTQ_CHECK_KEYWORD_MISTAKES_H_

#include <cstddef>
#include <vector>

#include "check/check_load_view.h"
#include "check/check_record.h"
#include "check/finding_table.h"
#include "repair/script_repair.h"
#include "script/script.h"
#include "text/text_source.h"

class jtqMode;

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
// repaired words to say: these are candidates. The scan reads a few bytes
// of each word of the alignments, and looks further only at the rare word
// that may be a keyword written amiss (mayFitKeyword).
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

// At most this many mistakes' repairs are tried on a script that loads, one
// trial each, so that a script of many costs at most this many trials more;
// the rest are found once these are mended.
constexpr std::size_t kMaxTypoTrials = 16;

// The keywords written amiss in the words of the load of `script` under
// `mode`, which passed (`modeSource`: the mode source it read), as errors
// added to `pending`: the mistakes that findKeywordTypos names, the first
// kMaxTypoTrials of them, each kept only when the words with its repairs
// (and those kept before it) still load the run's way. The warnings of
// `pending` from `firstWarning` on, those of this load, that the load with
// the kept repairs no longer draws become notes of the mistakes (see
// foldConsequences), which go last. The mistakes are errors, and like
// every error they are looked for whatever warnings are ignored, but at
// most `most` of them.
//
// The trials are made in the load itself, never in a copy of its words:
// each edits the words in place and takes the build up again at the first
// reading that the edit reaches (jtqScript::resumePointAfter), the records
// before it standing; a trial that fails is undone. Only an edit of the
// link's or the mode's name is loaded anew, over the same words. The
// warnings of the repaired load are looked for only of the kinds that the
// load's own warnings have, which is all that the notes weigh, and, when
// each mistake kept breaks an entry of the schedule in two, only from the
// first broken entry to the last one's pieces and at the parts of the
// script that every entry's warnings share: an entry that no repair reaches is the same record as
// before, whose own warnings (an unseen entry, a text of several words, an
// "#aend" for a "#cend") are those it drew in this load. The load's report
// lines meanwhile go to a list of the trials' own.
//
// The load is spent: on return its words are its own again, as they were,
// but its records and its mode's kinds array are released (releaseLoad),
// since they may show the repaired words. What the check reads after this
// is the words alone.
void addKeywordMistakes(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource,
                        std::size_t most, std::vector<jtqPendingFinding>& pending,
                        std::size_t firstWarning);

#endif  // JTQ_CHECK_KEYWORD_MISTAKES_H_
