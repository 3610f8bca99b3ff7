// Taking a failed grouping build up again once its words have been edited:
// the records read before the first word that the edit changes stand, and
// the build reads on from the first reading that reached it.
#include <algorithm>
#include <cstdint>
#include <string>

#include "mode/mode.h"
#include "script/grouping_place.h"
#include "script/script.h"

namespace {

std::size_t at(std::int32_t index) { return static_cast<std::size_t>(index); }

// The last word that a category's reading passed; -1 when it met none.
std::int64_t lastWordRead(const jtqCategory& record) {
  if (record.status.raised || record.firstWord < 0 || record.count == 0) return -1;
  return static_cast<std::int64_t>(record.firstWord) + record.count - 1;
}

}  // namespace

bool jtqScript::closedBefore(std::int32_t c, std::int64_t changed, jtqBuildPoint& point) const {
  const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(changed, tokenCount));
  std::int32_t cats = 0;
  for (std::int32_t e = c + 1; e < end; ++e) {
    const std::string& word = tokens[at(e)];
    if (word == alignClose) return true;
    if (word == catOpen) ++cats;
  }
  point.catsBefore = cats;
  point.countFrom = std::max(end, c + 1);
  return false;
}

jtqBuildPoint jtqScript::resumePointAfter(const jtqMode& mode, std::int64_t changed,
                                          bool countKept) const {
  jtqGroupingWalk walk;
  for (std::int32_t i = 0; i < mode.kindCount; ++i) {
    const jtqGroupingPlace place = walk.next(mode.kinds[at(i)]);
    if (place.kind == Category) {
      const std::int64_t last = lastWordRead(categories[at(place.record)]);
      if (last < 0 || last >= changed) return {i, -1};
    } else if (place.kind == Alignment) {
      const jtqAlignment& record = alignments[at(place.record)];
      // Its opening word and its name are read however it counts.
      if (record.status.raised || record.firstWord < 0 ||
          static_cast<std::int64_t>(record.firstWord) + 1 >= changed) {
        return {i, -1};
      }
      // Its count, up to its first "#aend", is made again unless the edit
      // cannot change it, going on from the words before the edit.
      jtqBuildPoint point{i, -1};
      point.recount = !countKept && !closedBefore(record.firstWord, changed, point);
      // Those read whole lie in order, each ending after the last; after
      // them come the failed one and those not read: halving finds it.
      const auto reached = std::partition_point(
          record.categories.begin(), record.categories.end(), [changed](const jtqCategory& category) {
            const std::int64_t last = lastWordRead(category);
            return last >= 0 && last < changed;
          });
      if (reached != record.categories.end()) {
        point.category = static_cast<std::int32_t>(reached - record.categories.begin());
        return point;
      }
      // Every category stands, but more may be counted.
      if (point.recount) {
        point.category = static_cast<std::int32_t>(record.categories.size());
        return point;
      }
    } else {
      return {i, -1};
    }
  }
  return {mode.kindCount, -1};
}

int jtqScript::resumeGroupings(const jtqMode& mode, jtqBuildPoint point) {
  // Only the groupings up to the failed one were begun; those after it are
  // empty already.
  jtqGroupingWalk walk(mode, point.kindIndex);
  for (std::int32_t i = point.kindIndex; i < mode.kindCount; ++i) {
    const jtqGroupingPlace place = walk.next(mode.kinds[at(i)]);
    if (place.kind == Category) {
      jtqCategory& record = categories[at(place.record)];
      if (record.firstWord < 0) break;
      if (i == point.kindIndex) cursor = record.firstWord;
      record = jtqCategory();
    } else if (place.kind == Alignment) {
      jtqAlignment& record = alignments[at(place.record)];
      if (record.firstWord < 0) break;
      if (i == point.kindIndex) cursor = record.firstWord;
      // From the point's category on, its reading reads the records over,
      // takes them over or empties them.
      if (i != point.kindIndex || point.category < 0) record = jtqAlignment();
    } else {
      break;
    }
  }
  status.raised = 0;
  readToEnd = false;
  if (const jtqException* error = readGroupingsFrom(mode, point)) return failed(*error);
  return 0;
}
