#include "app/playback.h"

#include <iostream>

#include "console/console.h"
#include "errors/error_table.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "script/script.h"

namespace {

constexpr int kHeaderRows = 5;
constexpr int kHeaderColumns = 64;
constexpr int kTextRow = 2;
constexpr int kTitleColumn = 1;
constexpr int kClockColumn = 1;
constexpr int kEntryColumn = 7;
constexpr int kEntryWipeWidth = 38;  // columns 7 to 44
constexpr char kEntryWipe[kEntryWipeWidth + 1] = "                                      ";
constexpr int kMinuteTicks = 1000;

// The index into the script's alignments of the grouping at mode index 1,
// when it is an alignment; -1 otherwise.
int scheduleAlignmentIndex(const jtqMode& mode) {
  if (mode.kindCount <= 1 || mode.kinds[1] != Alignment) return -1;
  return mode.kinds[0] == Alignment ? 1 : 0;
}

// How many entries a minute tests. The entries are those of the alignment
// that queryEntryItem reads, so no index reaches past it. When the mode has
// no alignment at index 1, each query fails before it reads an entry; the
// first alignment's categories are then tested, each reporting its failure.
std::int32_t entriesToTest(const jtqScript& script, const jtqMode& mode) {
  const int indexed = scheduleAlignmentIndex(mode);
  if (indexed >= 0) return script.alignments[static_cast<std::size_t>(indexed)].count;
  return script.alignments.empty() ? 0 : script.alignments.front().count;
}

// A clock value with its leading "0" from 0 to 9.
void writeClockValue(std::int32_t value) {
  if (value >= 0 && value <= 9) std::cout << '0';
  std::cout << value;
}

// What queryEntryItem(script, mode, entryIndex, itemIndex) gives, without
// the copy where it can: a reference to the item itself when `schedule`
// (the alignment at mode index 1, or null when there is none) holds it.
// Any other case is one that queryEntryItem reports, so it is left to
// queryEntryItem, whose "null" is kept in `scratch`.
const std::string& entryItem(jtqScript& script, const jtqMode& mode, const jtqAlignment* schedule,
                             std::int32_t entryIndex, std::int32_t itemIndex,
                             std::string& scratch) {
  if (schedule != nullptr) {
    const jtqCategory& entry = schedule->categories[static_cast<std::size_t>(entryIndex)];
    if (itemIndex < entry.count) return entry.items[static_cast<std::size_t>(itemIndex)];
  }
  scratch = queryEntryItem(script, mode, entryIndex, itemIndex);
  return scratch;
}

}  // namespace

std::string queryEntryItem(jtqScript& script, const jtqMode& mode, std::int32_t entryIndex,
                           std::int32_t itemIndex) {
  try {
    if (mode.kindCount <= 1) throw errQueriedModeObjectTooHigh;
    if (mode.kinds[1] == Category) throw errCallTooSpecific;
    if (mode.kinds[1] != Alignment) throw errCorruptGroupingValue;
    jtqAlignment& schedule = script.alignments[static_cast<std::size_t>(scheduleAlignmentIndex(mode))];
    return queryCategoryItem(schedule.categories[static_cast<std::size_t>(entryIndex)], itemIndex);
  } catch (const jtqException& error) {
    script.status.raised = 1;
    writeReportLine(error);
    return "null";
  }
}

void drawMinute(jtqScript& script, const jtqMode& mode, std::int32_t hour, std::int32_t minute) {
  jtqMinuteCycle(script, mode).draw(hour, minute);
}

jtqMinuteCycle::jtqMinuteCycle(jtqScript& owner, const jtqMode& ownerMode)
    : script(owner), mode(ownerMode), schedule(nullptr) {
  const int indexed = scheduleAlignmentIndex(mode);
  if (indexed >= 0) schedule = &script.alignments[static_cast<std::size_t>(indexed)];
  const std::int32_t entries = entriesToTest(script, mode);
  times.reserve(static_cast<std::size_t>(entries > 0 ? entries : 0));
  for (std::int32_t i = 0; i < entries; ++i) {
    EntryTime time{0, 0, TimeText::Query};
    if (schedule != nullptr) {
      const jtqCategory& entry = schedule->categories[static_cast<std::size_t>(i)];
      if (entry.count > 1) {
        jtqTime parsed;
        time.text = parsed.parse(entry.items[1]) ? TimeText::Time : TimeText::Never;
        time.hour = static_cast<std::int16_t>(parsed.hour);
        time.minute = static_cast<std::int16_t>(parsed.minute);
      }
    }
    times.push_back(time);
  }
}

void jtqMinuteCycle::draw(std::int32_t hour, std::int32_t minute) {
  setCursor(kTextRow, kClockColumn);
  writeClockValue(hour);
  std::cout << ':';
  writeClockValue(minute);

  // Every entry is tested, in entry order: the hour first, the minute only
  // when the hours are equal.
  std::string scratch;
  const std::size_t entries = times.size();
  for (std::size_t i = 0; i < entries; ++i) {
    const EntryTime& time = times[i];
    const auto index = static_cast<std::int32_t>(i);
    if (time.text == TimeText::Time) {
      if (time.hour != hour || time.minute != minute) continue;
    } else if (time.text == TimeText::Never ||
               !timeTextMatches(entryItem(script, mode, schedule, index, 1, scratch), hour,
                                minute)) {
      continue;
    }
    setCursor(kTextRow, kEntryColumn);
    std::cout.write(kEntryWipe, kEntryWipeWidth);
    setCursor(kTextRow, kEntryColumn);
    std::cout << entryItem(script, mode, schedule, index, 2, scratch);
  }
}

void playSchedule(jtqScript& script, const jtqMode& mode, jtqScheduleHeader& header) {
  header.title = script.queryItem(mode, 0, 1);
  header.subtitle = script.queryItem(mode, 0, 2);
  const bool startKnown = header.start.parse(script.queryItem(mode, 0, 3));
  const bool endKnown = header.end.parse(script.queryItem(mode, 0, 4));

  clearRectangle(0, 0, kHeaderRows, kHeaderColumns);
  setCursor(1, kTitleColumn);
  std::cout << header.title << ' ' << header.subtitle;
  setCursor(kTextRow, kEntryColumn);
  std::cout << script.queryItem(mode, 0, 5);

  // Without both times there is no clock to run.
  if (!startKnown || !endKnown) return;

  std::int32_t hour = header.start.hour;
  std::int32_t minute = header.start.minute;
  // A clock already at its end runs no minute, so nothing is prepared.
  if (hour == header.end.hour && minute == header.end.minute) return;
  jtqMinuteCycle cycle(script, mode);
  while (hour != header.end.hour || minute != header.end.minute) {
    cycle.draw(hour, minute);
    waitClock(kMinuteTicks);
    // The minute wraps only when it becomes exactly 60; the hour never does.
    ++minute;
    if (minute == 60) {
      minute = 0;
      ++hour;
    }
  }
}
