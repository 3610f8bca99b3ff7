#include "script/grouping_place.h"

#include "mode/mode.h"

jtqGroupingPlace jtqGroupingWalk::next(std::int32_t kind) {
  if (kind == Category) return {kind, categoriesPassed++};
  if (kind == Alignment) return {kind, alignmentsPassed++};
  return {kind, -1};
}

jtqGroupingPlace groupingPlace(const jtqMode& mode, std::int32_t modeIndex) {
  jtqGroupingWalk walk;
  for (std::int32_t i = 0; i < modeIndex; ++i) walk.next(mode.kinds[static_cast<std::size_t>(i)]);
  return walk.next(mode.kinds[static_cast<std::size_t>(modeIndex)]);
}

std::int32_t modeIndexOf(const jtqMode& mode, jtqGroupingPlace place) {
  std::int32_t record = 0;
  for (std::int32_t i = 0; i < mode.kindCount; ++i) {
    if (mode.kinds[static_cast<std::size_t>(i)] != place.kind) continue;
    if (record == place.record) return i;
    ++record;
  }
  return -1;
}
