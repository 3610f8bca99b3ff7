// Fetching one word of a top-level category by its place in the mode.
#include "errors/error_table.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "script/script.h"

std::string jtqScript::queryItem(const jtqMode& mode, std::int32_t modeIndex,
                                 std::int32_t itemIndex) {
  try {
    if (modeIndex >= mode.kindCount) throw errQueriedModeObjectTooHigh;
    const std::int32_t kind = mode.kinds[static_cast<std::size_t>(modeIndex)];
    if (kind == Alignment) throw errObjectInCategoryNotGiven;
    if (kind != Category) throw errCorruptGroupingValue;

    // The script keeps its categories apart from its alignments: the record
    // is the one after as many categories as the mode lists before it.
    std::size_t k = 0;
    for (std::int32_t i = 0; i < modeIndex; ++i) {
      if (mode.kinds[static_cast<std::size_t>(i)] == Category) ++k;
    }
    return queryCategoryItem(categories[k], itemIndex);
  } catch (const jtqException& error) {
    status.raised = 1;
    writeReportLine(error);
    return "null";
  }
}
