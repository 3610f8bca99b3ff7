#ifndef JTQ_SCRIPT_SCRIPT_H_
#define JTQ_SCRIPT_SCRIPT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "errors/exception.h"
#include "errors/report_line.h"
#include "script/grouping.h"
#include "text/text_source.h"
#include "text/word_stream.h"

class jtqMode;

// Where a build of the groupings is taken up again: the grouping at mode
// index `kindIndex`, and within it, when it is an alignment whose
// categories before `category` stand as read, that category (-1: the
// grouping from its first word). The alignment's count of categories and
// its array stand too, unless `recount`: then the count is made again, as
// a build makes it, and the array, its first `category` records kept,
// takes that many. The count goes on from the `catsBefore` "#cat" words
// that the alignment's words before word `countFrom` hold, which the edit
// left as they were and among which is no "#aend". The edit left the
// words from word `keptFrom` of those before it on as they were (-1: none
// known), each now `shift` places on. In the alignment at the point, a
// category that begins at one of them, where one read whole began before
// the edit, reads as that one read, and so do those that followed it:
// their records are taken over rather than read again.
struct jtqBuildPoint {
  std::int32_t kindIndex = 0;
  std::int32_t category = -1;
  bool recount = false;
  std::int32_t catsBefore = 0;
  std::int32_t countFrom = 0;
  std::int64_t keptFrom = -1;
  std::int32_t shift = 0;
};

// The in-memory form of one script file: its words, its header's position,
// and the categories and alignments built from them. The script owns its
// keywords, its stream and its status; the driver makes and releases the
// word array and the groupings.
//
// Every operation that can fail handles its own error: it raises `status`
// (and, where said, another owner's), sends the error's report line to
// `reports`, and returns -1 (or "null" for a query).
class jtqScript {
 public:
  jtqScript() = default;
  jtqScript(const jtqScript&) = delete;
  jtqScript& operator=(const jtqScript&) = delete;

  // The count pass: opens `source`, counts its words into `tokenCount` and
  // closes it. 0 on success; "bad stream" (10) and -1 when the file cannot
  // be opened or a read fails before its end, `tokenCount` then unchanged.
  int countTokens();

  // The read pass: opens `source` anew and stores its first `tokenCount`
  // words in `tokens`, which must hold `tokenCount` empty strings. Words
  // missing from a file that shrank since the count stay empty. 0 on
  // success; "bad stream" (10) and -1 when it cannot be opened or a read
  // fails before the last word needed, the words before it then stored.
  int readTokens();

  // Reads the three header words at `cursor` ("#mode", link name, mode name)
  // into `mode`'s linkName and modeName and moves the cursor past them.
  // With fewer than three words left: "current object is too high" (21),
  // both statuses raised, nothing copied, -1.
  int readHeader(jtqMode& mode);

  // Builds the groupings that `mode`'s kinds prescribe, in order, from the
  // words at `cursor`. 0 when all were built (or none are listed); after a
  // failure, its report line (a failed grouping adds "poor adherence to mode
  // possible", 80), the script's status raised, and -1. `readToEnd` tells
  // afterwards whether a failed grouping was read up to the last word.
  int buildGroupings(const jtqMode& mode);

  // Where a failed build must be taken up again once its words are edited
  // from word `changed` on, the words before it staying as they are: at the
  // first grouping whose reading reached word `changed` or failed, or, in
  // an alignment whose opening word and name lie before `changed`, at the
  // first such category (the end of its array when none is). The count of
  // categories is made again (`recount`) unless the edit cannot change it:
  // its first "#aend" lies before `changed`, or `countKept`. `countKept`:
  // the edit leaves every "#cat" and "#aend" one, in the same order, and
  // adds none, so that an alignment counts the same categories. Every
  // reading before the point read only words before `changed`, so a build
  // of the edited words makes the same records up to the point; the
  // categories that stand each hold their own "#cat" before `changed`, so
  // a count made again is never below their number.
  jtqBuildPoint resumePointAfter(const jtqMode& mode, std::int64_t changed,
                                 bool countKept) const;

  // Takes a failed build up again at `point` (from resumePointAfter), once
  // the words have been edited: puts the script as a build of the edited
  // words stands on reaching that point (the records from it on empty, the
  // statuses that the failure raised lowered, `readToEnd` false, the cursor
  // on that grouping's first word), then reads on as buildGroupings reads,
  // reporting and returning alike. The records before the point stay as
  // they were read; an alignment's categories from the point's on are left
  // to its reading, which reads them over, takes them over (see
  // jtqBuildPoint::keptFrom) or empties them, as that build would leave them.
  int resumeGroupings(const jtqMode& mode, jtqBuildPoint point);

  // Item `itemIndex` of the top-level category at position `modeIndex` of
  // `mode`'s kinds. Only valid after a successful build. A bad address is
  // reported and gives "null"; an item index past the category raises the
  // category's status, any other error the script's.
  std::string queryItem(const jtqMode& mode, std::int32_t modeIndex, std::int32_t itemIndex);

  // The script's text: for a run, the file named at the prompt.
  jtqTextSource source;
  std::int32_t tokenCount = 0;
  std::int32_t cursor = 0;         // index of the next word to consume
  std::vector<std::string> tokens;
  const std::string catOpen = "#cat";
  const std::string catClose = "#cend";
  const std::string alignOpen = "#align";
  const std::string alignClose = "#aend";
  jtqWordStream input;
  jtqException status;
  std::int32_t categoryCount = 0;
  std::int32_t alignmentCount = 0;
  std::vector<jtqCategory> categories;
  std::vector<jtqAlignment> alignments;
  // Where the handlers send their report lines; not owned.
  jtqReportSink* reports = &consoleReports();
  // Room that a build makes in each alignment's array of categories for
  // this many beyond those it counts, so that a build taken up again after
  // an edit that adds categories keeps the array where it is. 0, no room,
  // for a run.
  std::int32_t spareCategories = 0;
  // Set by a build that failed because a grouping found no closing word:
  // its reading passed every word up to the last without meeting the
  // "#cend" of a category, the "#aend" of an alignment, or the "#aend" of
  // the alignment that a failed category stands in. The load then left no
  // word of the script unread.
  bool readToEnd = false;

 private:
  // Reads the category that starts at word `p` into `record`; gives the
  // error of the first failed check, or nullptr when it was read. `topLevel`
  // picks the error for a start past the last word, and whether an "#aend"
  // passed over while looking for the "#cend" ends the reading (see
  // readToEnd).
  const jtqException* readCategory(std::int32_t p, jtqCategory& record, bool topLevel);

  // Whether an "#aend" lies among the words after word `c` (an alignment's
  // opening word) and before word `changed`, where its count stopped; else
  // the "#cat" words among them, and the word after them, to `point`.
  bool closedBefore(std::int32_t c, std::int64_t changed, jtqBuildPoint& point) const;

  // Reads the groupings of `mode` from `point` on, at `cursor`; gives the
  // build-level error of the first failure, which ended the reading, or
  // nullptr when every grouping was read.
  const jtqException* readGroupingsFrom(const jtqMode& mode, jtqBuildPoint point);

  // Reads the alignment at `cursor` into `record` and moves the cursor past
  // it; a failure of the alignment or of one of its categories is reported
  // at grouping level. From `point.category` 0 or more on, the alignment's
  // categories before that one stand, and so do its count and array unless
  // `point.recount`: it counts its categories again, from where the point
  // says, keeps those that stand in the array and reads on from the word
  // after them (-1: from its opening word). The records from
  // `point.category` on are then those of the build before the edit, read
  // again, or taken over where `point.keptFrom` allows, or emptied. Gives
  // the build-level error of a failure (from groupingFailed), the cursor
  // left where it failed, or nullptr.
  const jtqException* readAlignment(jtqAlignment& record, const jtqBuildPoint& point);

  // Takes over, into an alignment's categories `slots` from `next` on, the
  // records that the build before an edit read whole, `slots` from `first`
  // to before `whole`, from the one that began at word `begun` of the words
  // before the edit on: they are moved there, as many as the array holds,
  // each word index made `shift` more and each view made to show its word
  // where it now lies. The same words follow that word now as then, so
  // these are the records that a reading from its new place makes. How
  // many were taken; 0, nothing moved, when none began at `begun`.
  std::size_t takeOver(std::vector<jtqCategory>& slots, std::size_t first, std::size_t whole,
                       std::size_t next, std::int64_t begun, std::int32_t shift);

  // The categories that an alignment counts: `cats`, its "#cat" words
  // before word `from`, and those from `from` up to its first "#aend". With
  // no "#aend" from `from` on: readToEnd, and -1 (the error is
  // errNoAlignmentTermination).
  std::int32_t countCategories(std::int32_t from, std::int32_t cats);

  // The handler of the script's own operations: closes `input`, raises
  // `status`, reports the error and gives -1.
  int failed(const jtqException& error);

  // The grouping-level handler: raises the script's status and the failing
  // record's, reports the error, and gives errPoorAdherenceToMode, the
  // build-level error that ends the build.
  const jtqException* groupingFailed(jtqException& recordStatus, const jtqException& error);
};

// Releases the word array: the words from the last to the first, then the
// array. Does nothing when there is none.
void releaseTokens(std::vector<std::string>& tokens);

#endif  // JTQ_SCRIPT_SCRIPT_H_
