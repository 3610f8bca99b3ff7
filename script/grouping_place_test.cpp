/*
 * Checks the lookup by index, the running walk and the search back to the index against one
 * hand-written table of places.
 */
#include "script/grouping_place.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mode/mode.h"

namespace {

TEST(GroupingPlace, CountsTheGroupingsOfTheSameKindBeforeTheIndexAndBack) {
  struct Place {
    std::int32_t kind;
    std::int32_t record;
  };
  // A corrupt entry (7) is no record, and counts for neither kind.
  const std::vector<Place> places = {{Alignment, 0}, {Category, 0}, {7, -1}, {Category, 1},
                                     {Alignment, 1}, {Alignment, 2}, {7, -1}, {Category, 2}};
  jtqMode mode;
  for (const Place& place : places) mode.kinds.push_back(place.kind);
  mode.kindCount = static_cast<std::int32_t>(mode.kinds.size());

  // This walk lives across the loop, so its counters carry over from index to index, while
  // groupingPlace starts a new walk on each call.
  jtqGroupingWalk walk;
  for (std::int32_t i = 0; i < mode.kindCount; ++i) {
    SCOPED_TRACE(i);
    const Place& want = places[static_cast<std::size_t>(i)];
    const jtqGroupingPlace one = groupingPlace(mode, i);
    EXPECT_EQ(one.kind, want.kind);
    EXPECT_EQ(one.record, want.record);
    const jtqGroupingPlace walked = walk.next(mode.kinds[static_cast<std::size_t>(i)]);
    EXPECT_EQ(walked.kind, want.kind);
    EXPECT_EQ(walked.record, want.record);
    if (want.record >= 0) {
      EXPECT_EQ(modeIndexOf(mode, one), i);
    }
  }
  // The table has three groupings of each kind, so record 3 is one past the last. The walk gives
  // kind 7 only record -1, so {7, 0} matches nothing.
  EXPECT_EQ(modeIndexOf(mode, {Category, 3}), -1);
  EXPECT_EQ(modeIndexOf(mode, {Alignment, 3}), -1);
  EXPECT_EQ(modeIndexOf(mode, {7, 0}), -1);
}

}  // namespace
