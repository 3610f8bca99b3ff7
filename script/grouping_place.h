#ifndef JTQ_SCRIPT_GROUPING_PLACE_H_
#define JTQ_SCRIPT_GROUPING_PLACE_H_

#include <cstdint>

class jtqMode;

// Where the grouping at one position of a mode's kinds lives in a script.
// The script keeps its categories apart from its alignments, each array in
// script order, so the grouping's record is found by its kind and by how
// many groupings of that kind the mode lists before it.
struct jtqGroupingPlace {
  std::int32_t kind;    // the kinds entry as listed: Category, Alignment or corrupt
  std::int32_t record;  // index into the script's array of that kind
};

// The place of the grouping at `modeIndex`, which must lie in
// 0..kindCount-1. For a corrupt kinds entry, `record` counts the entries
// with that same value and indexes nothing. Costs one look at each entry
// before `modeIndex`.
jtqGroupingPlace groupingPlace(const jtqMode& mode, std::int32_t modeIndex);

// The other way round: the mode index of the grouping whose place is
// `place`, or -1 when the mode lists no such grouping. Costs one look at
// each entry up to it.
std::int32_t modeIndexOf(const jtqMode& mode, jtqGroupingPlace place);

#endif  // JTQ_SCRIPT_GROUPING_PLACE_H_
