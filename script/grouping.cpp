/*
 * Looks up the items of a category, releases the records of a build and counts the categories that
 * it reached. The release functions must cope with a build that stopped early, so they bound a
 * record count by the array's real size. Release goes from the inside out: items first, then the
 * array of categories, then that of alignments.
 */
#include "script/grouping.h"

#include <algorithm>
#include <iterator>

#include "errors/error_table.h"
#include "errors/report_line.h"
#include "text/release_array.h"

namespace {

// The first `count` records, never more than the array holds: a build that
// failed early may have set a count without making the array.
template <typename T>
std::size_t recordsToRelease(std::int32_t count, const std::vector<T>& records) {
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge number.
  // A count of 3 with an empty array gives 0.
  return std::min(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)), records.size());
}

void releaseCategoryItems(std::int32_t count, std::vector<jtqCategory>& categories) {
  const std::size_t n = recordsToRelease(count, categories);
  for (std::size_t i = 0; i < n; ++i) releaseWords(categories[i].items);
}

}  // namespace

const std::string* categoryItem(const jtqCategory& category, std::int32_t itemIndex) {
  // With a count of 3, index 2 is the last item and 3 gives null; a negative index is not caught
  // here.
  if (itemIndex >= category.count) return nullptr;
  return &category.items[static_cast<std::size_t>(itemIndex)];
}

std::string queryCategoryItem(jtqCategory& category, std::int32_t itemIndex,
                              jtqReportSink& reports) {
  try {
    const std::string* item = categoryItem(category, itemIndex);
    if (item == nullptr) throw errQueriedIndexTooHigh;
    return *item;
  } catch (const jtqException& error) {
    // The text "null" could also be a real item, so the status is what tells the two apart.
    category.status.raised = 1;
    reports.report(error);
    return "null";
  }
}

void releaseCategories(std::int32_t count, std::vector<jtqCategory>& categories) {
  if (categories.empty()) return;
  releaseCategoryItems(count, categories);
  releaseArray(categories);
}

void releaseAlignments(std::int32_t count, std::vector<jtqAlignment>& alignments) {
  if (alignments.empty()) return;
  const std::size_t n = recordsToRelease(count, alignments);
  for (std::size_t i = 0; i < n; ++i) {
    jtqAlignment& alignment = alignments[i];
    releaseCategoryItems(alignment.count, alignment.categories);
    releaseArray(alignment.categories);
  }
  releaseArray(alignments);
}

// Halving needs the records read to lie in front of the unread ones. First words 7, 10, 13, -1, -1
// give 3, even if the third failed, because its first word is set before its checks.
std::size_t categoriesRead(const jtqAlignment& alignment) {
  const std::vector<jtqCategory>& categories = alignment.categories;
  const auto unread =
      std::partition_point(categories.begin(), categories.end(),
                           [](const jtqCategory& record) { return record.firstWord >= 0; });
  return static_cast<std::size_t>(std::distance(categories.begin(), unread));
}
