#include "script/grouping_place.h"

#include "mode/mode.h"

jtqGroupingPlace groupingPlace(const jtqMode& mode, std::int32_t modeIndex) {
  const std::int32_t kind = mode.kinds[static_cast<std::size_t>(modeIndex)];
  std::int32_t record = 0;
  for (std::int32_t i = 0; i < modeIndex; ++i) {
    if (mode.kinds[static_cast<std::size_t>(i)] == kind) ++record;
  }
  return {kind, record};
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
