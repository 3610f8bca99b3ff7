// Fetching one word of a top-level category by its place in the mode.
#include "errors/error_table.h"
#include "mode/mode.h"
#include "script/grouping_place.h"
#include "script/script.h"

std::string jtqScript::queryItem(const jtqMode& mode, std::int32_t modeIndex,
                                 std::int32_t itemIndex) {
  try {
    // Tested before the lookup because groupingPlace indexes kinds without a bounds check of its
    // own.
    if (modeIndex >= mode.kindCount) throw errQueriedModeObjectTooHigh;
    const jtqGroupingPlace place = groupingPlace(mode, modeIndex);
    if (place.kind == Alignment) throw errObjectInCategoryNotGiven;
    // This must come before the array access: a corrupt kind has record -1, which the cast to
    // std::size_t would turn into a huge index.
    if (place.kind != Category) throw errCorruptGroupingValue;
    return queryCategoryItem(categories[static_cast<std::size_t>(place.record)], itemIndex,
                             *reports);
  } catch (const jtqException& error) {
    status.raised = 1;
    reports->report(error);
    return "null";
  }
}
