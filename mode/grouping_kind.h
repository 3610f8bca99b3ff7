#ifndef JTQ_MODE_GROUPING_KIND_H_
#define JTQ_MODE_GROUPING_KIND_H_

#include <cstdint>

// The kind of one top-level grouping of a script, as a mode lists it. A
// mode's `kinds` holds one of these per grouping, in script order; any other
// value in it is a corrupt entry that the queries report.
enum GroupingKind : std::int32_t {
  Category = 0,   // mode-source word "cat"
  Alignment = 1,  // mode-source word "align"
};

#endif  // JTQ_MODE_GROUPING_KIND_H_
