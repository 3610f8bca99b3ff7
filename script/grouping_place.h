#ifndef JTQ_SCRIPT_GROUPING_PLACE_H_
#define JTQ_SCRIPT_GROUPING_PLACE_H_

#include <cstdint>

class jtqMode;

// Where the grouping at one position of a mode's kinds lives in a script.
// The script keeps its categories apart from its alignments, each array in
// script order, so the grouping at mode index i is record n of its kind's
// array, n being the number of groupings of that kind that the mode lists
// before index i.
struct jtqGroupingPlace {
  std::int32_t kind;    // the kinds entry as listed: Category, Alignment or corrupt
  std::int32_t record;  // index into the script's array of that kind; -1 for a corrupt kind
};

// The places of a mode's groupings in mode order, one after another from
// mode index 0: what groupingPlace gives for each index, at a constant cost
// per index. For a builder that visits every grouping once.
class jtqGroupingWalk {
 public:
  // A walk from mode index 0.
  jtqGroupingWalk() = default;
  // A walk that stands before `modeIndex` (0..kindCount) of `mode`'s
  // kinds, its next place being that index's. Costs one look at each entry
  // before it.
  jtqGroupingWalk(const jtqMode& mode, std::int32_t modeIndex);

  // The place of the next grouping, whose kinds entry is `kind`.
  jtqGroupingPlace next(std::int32_t kind);

 private:
  std::int32_t categoriesPassed = 0;
  std::int32_t alignmentsPassed = 0;
};

// The place of the grouping at `modeIndex`, which must lie in
// 0..kindCount-1. Costs one look at each entry up to `modeIndex`.
jtqGroupingPlace groupingPlace(const jtqMode& mode, std::int32_t modeIndex);

// The other way round: the mode index of the grouping whose place is
// `place`, or -1 when the mode lists no such grouping (a corrupt kind is no
// grouping). Costs one look at each entry up to it.
std::int32_t modeIndexOf(const jtqMode& mode, jtqGroupingPlace place);

#endif  // JTQ_SCRIPT_GROUPING_PLACE_H_
