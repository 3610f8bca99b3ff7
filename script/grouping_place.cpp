/*
 * Turns a position in a mode's kinds into a record number and back by running the same walk over
 * the entries, so both directions count alike.
 */
#include "script/grouping_place.h"

#include "mode/mode.h"

// The post-increment hands out the number before counting it: Category, Alignment, Category give
// records 0, 0 and 1. A corrupt kind moves neither count.
jtqGroupingPlace jtqGroupingWalk::next(std::int32_t kind) {
  if (kind == Category) return {kind, categoriesPassed++};
  if (kind == Alignment) return {kind, alignmentsPassed++};
  return {kind, -1};
}

jtqGroupingWalk::jtqGroupingWalk(const jtqMode& mode, std::int32_t modeIndex) {
  for (std::int32_t i = 0; i < modeIndex; ++i) next(mode.kinds[static_cast<std::size_t>(i)]);
}

jtqGroupingPlace groupingPlace(const jtqMode& mode, std::int32_t modeIndex) {
  jtqGroupingWalk walk(mode, modeIndex);
  return walk.next(mode.kinds[static_cast<std::size_t>(modeIndex)]);
}

std::int32_t modeIndexOf(const jtqMode& mode, jtqGroupingPlace place) {
  jtqGroupingWalk walk;
  for (std::int32_t i = 0; i < mode.kindCount; ++i) {
    const jtqGroupingPlace at = walk.next(mode.kinds[static_cast<std::size_t>(i)]);
    if (at.kind == place.kind && at.record == place.record) return i;
  }
  return -1;
}
