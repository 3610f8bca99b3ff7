/*
 * Looks at the category that the mode's header grouping refers to and, when it holds too many
 * items, adds one warning to the caller's list. Whether the two time items look like times decides
 * which of two messages is given.
 */
#include "check/header_item_count.h"

#include <cstddef>
#include <string>

#include "check/finding_table.h"
#include "check/finding_words.h"
#include "playback/schedule_items.h"
#include "playback/schedule_time.h"
#include "script/grouping_place.h"

namespace {

// Items of a well-formed header category: "#cat", the five, "#cend".
constexpr std::int32_t kHeaderCount = kOpeningItem + 2;

// Whether `text` is written as a time is, hh:mm in digits: where the
// author put a time. (Playback reads any five characters as one.)
bool writtenAsTime(const std::string& text) {
  // The characters are indexed only after parse has accepted the text. The digit test is still
  // needed: "ab:cd" has five characters and the colon, but is no written time.
  jtqTime time;
  if (!time.parse(text) || text[2] != ':') return false;
  for (const std::size_t i : {0, 1, 3, 4}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

void headerItemCountWarnings(const jtqLoadView& load, std::vector<jtqPendingFinding>& out) {
  if (load.mode.kindCount <= 0) return;
  const jtqGroupingPlace first = groupingPlace(load.mode, kHeaderModeIndex);
  // A negative record must be turned away here, since the cast to an unsigned index below would
  // make it huge.
  if (first.kind != Category || first.record < 0) return;
  const jtqCategory& header = load.script.categories[static_cast<std::size_t>(first.record)];
  if (header.count <= kHeaderCount) return;
  const auto item = [&](std::int32_t index) {
    return quotedWord(header.items[static_cast<std::size_t>(index)]);
  };
  // The word where "#cend" would stand in a well-formed header: with seven items in all, that is
  // firstWord + 6.
  const std::int64_t extra = header.firstWord + kHeaderCount - 1;
  if (writtenAsTime(header.items[kStartItem]) && writtenAsTime(header.items[kEndItem])) {
    // Everything from the opening item up to "#cend" is opening text, so nine items with the
    // opening at index 5 give 9 - 5 - 1 = 3 words.
    out.push_back(finding(jtqFindingId::MultiWordOpeningText, scriptWord(extra),
                          findingText(jtqFindingId::MultiWordOpeningText,
                                      {std::to_string(header.count - kOpeningItem - 1),
                                       item(kOpeningItem)})));
    return;
  }
  out.push_back(finding(jtqFindingId::HeaderItemCount, scriptWord(extra),
                        findingText(jtqFindingId::HeaderItemCount,
                                    {std::to_string(header.count - 2), item(kStartItem),
                                     item(kEndItem), item(kOpeningItem)})));
}
