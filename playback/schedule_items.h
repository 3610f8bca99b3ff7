#ifndef JTQ_PLAYBACK_SCHEDULE_ITEMS_H_
#define JTQ_PLAYBACK_SCHEDULE_ITEMS_H_

#include <cstdint>

// Which item of a schedule's categories playback reads for what. Item 0 of
// every category is its "#cat"; the header category is the grouping at
// mode index 0, the entries are the categories of the schedule alignment.

// The header category's items, in the order that playback asks for them.
constexpr std::int32_t kTitleItem = 1;
constexpr std::int32_t kSubtitleItem = 2;
constexpr std::int32_t kStartItem = 3;
constexpr std::int32_t kEndItem = 4;
constexpr std::int32_t kOpeningItem = 5;

// An entry's items: the time that names it, and the text that it shows.
constexpr std::int32_t kEntryTimeItem = 1;
constexpr std::int32_t kEntryTextItem = 2;

#endif  // JTQ_PLAYBACK_SCHEDULE_ITEMS_H_
