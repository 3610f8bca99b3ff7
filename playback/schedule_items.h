#ifndef JTQ_PLAYBACK_SCHEDULE_ITEMS_H_
#define JTQ_PLAYBACK_SCHEDULE_ITEMS_H_

#include <cstdint>

// Where playback looks for the parts of a schedule: which grouping of the
// mode, and which item of a category. Item 0 of a category is its "#cat",
// item 1 the word after it.

// The grouping at each mode index: the header category, then the schedule
// alignment, whose categories are the entries.
constexpr std::int32_t kHeaderModeIndex = 0;
constexpr std::int32_t kScheduleModeIndex = 1;

// Items of the header category, in the order that playback asks for them.
constexpr std::int32_t kTitleItem = 1;
constexpr std::int32_t kSubtitleItem = 2;
constexpr std::int32_t kStartItem = 3;
constexpr std::int32_t kEndItem = 4;
constexpr std::int32_t kOpeningItem = 5;

// The name of each header item, by item ("title" for kTitleItem, up to
// "opening text" for kOpeningItem; item 0 has none), as messages name them.
extern const char* const kHeaderItemNames[kOpeningItem + 1];

// Items of an entry: its time text, then the text shown at that time.
constexpr std::int32_t kEntryTimeItem = 1;
constexpr std::int32_t kEntryTextItem = 2;

#endif  // JTQ_PLAYBACK_SCHEDULE_ITEMS_H_
