#ifndef JTQ_CHECK_HEADER_ITEM_COUNT_H_
#define JTQ_CHECK_HEADER_ITEM_COUNT_H_

#include <vector>

#include "check/check_load_view.h"
#include "check/check_record.h"

// Warns of a header category of more than its five one-word items: when
// its start and end time stand where they belong, the opening text has
// several words (multi-word-opening-text, at its second word, as for an
// entry's text); otherwise a title or subtitle of several words has
// shifted the items (header-item-count, at the first item past the five,
// naming what playback takes for each time). Says nothing when the first
// grouping is no category or has five items or fewer.
void headerItemCountWarnings(const jtqLoadView& load, std::vector<jtqPendingFinding>& out);

#endif  // JTQ_CHECK_HEADER_ITEM_COUNT_H_
