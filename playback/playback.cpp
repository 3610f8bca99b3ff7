#include "playback/playback.h"

#include "console/console.h"
#include "errors/error_table.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "playback/playback_clock.h"
#include "playback/schedule_items.h"
#include "script/grouping_place.h"
#include "script/script.h"

namespace {

constexpr int kHeaderRows = 5;
constexpr int kHeaderColumns = 64;
constexpr int kTextRow = 2;
constexpr int kTitleColumn = 1;
constexpr int kClockColumn = 1;
constexpr int kEntryColumn = 7;
constexpr char kEntryWipe[kEntryWipeWidth + 1] = "                                      ";
constexpr int kMinuteTicks = 1000;

std::size_t at(std::int32_t index) { return static_cast<std::size_t>(index); }

// How many entries a minute tests. The entries are those of the alignment
// that queryEntryItem reads, so no index reaches past it. When the mode has
// no alignment at index 1, each query fails before it reads an entry; the
// first alignment's categories are then tested, each reporting its failure.
std::int32_t entriesToTest(const jtqScript& script, const jtqAlignment* schedule) {
  if (schedule != nullptr) return schedule->count;
  return script.alignments.empty() ? 0 : script.alignments.front().count;
}

// The schedule alignment of `script`, or null when the mode has none.
const jtqAlignment* scheduleOf(const jtqScript& script, const jtqMode& mode) {
  const std::int32_t record = findSchedule(mode).record;
  return record < 0 ? nullptr : &script.alignments[at(record)];
}

}  // namespace

jtqScheduleLookup findSchedule(const jtqMode& mode) {
  if (mode.kindCount <= kScheduleModeIndex) return {-1, &errQueriedModeObjectTooHigh};
  const jtqGroupingPlace place = groupingPlace(mode, kScheduleModeIndex);
  if (place.kind == Category) return {-1, &errCallTooSpecific};
  if (place.kind != Alignment) return {-1, &errCorruptGroupingValue};
  return {place.record, nullptr};
}

std::string queryEntryItem(jtqScript& script, const jtqMode& mode, std::int32_t entryIndex,
                           std::int32_t itemIndex) {
  try {
    const jtqScheduleLookup schedule = findSchedule(mode);
    if (schedule.record < 0) throw *schedule.error;
    return queryCategoryItem(script.alignments[at(schedule.record)].categories[at(entryIndex)],
                             itemIndex, *script.reports);
  } catch (const jtqException& error) {
    script.status.raised = 1;
    script.reports->report(error);
    return "null";
  }
}

void drawMinute(jtqScript& script, const jtqMode& mode, std::int32_t hour, std::int32_t minute) {
  jtqMinuteCycle(script, mode).draw(hour, minute);
}

// The entries are taken to stay as they are while this exists (nothing
// changes them while playback plays), so each entry's time text is read
// once, here, and kept as the two numbers that the clock is compared with.
// Every time text that can match some clock holds five characters or more,
// and each of its character pairs gives a number from -1936 to 869, so 16
// bits hold either. An entry whose time text cannot be read here, because
// there is no schedule alignment or the entry has no item 1, is one whose
// query fails: playback queries it at every minute for the report line,
// and its "null" matches no clock.
jtqScheduleEntries::jtqScheduleEntries(const jtqScript& script, const jtqMode& mode) {
  const jtqAlignment* schedule = scheduleOf(script, mode);
  const std::int32_t entries = entriesToTest(script, schedule);
  times.reserve(at(entries > 0 ? entries : 0));
  for (std::int32_t i = 0; i < entries; ++i) {
    EntryTime time{0, 0, TimeText::Query};
    const std::string* text =
        schedule != nullptr ? categoryItem(schedule->categories[at(i)], kEntryTimeItem) : nullptr;
    if (text != nullptr) {
      jtqTime parsed;
      time.text = parsed.parse(*text) ? TimeText::Time : TimeText::Never;
      time.hour = static_cast<std::int16_t>(parsed.hour);
      time.minute = static_cast<std::int16_t>(parsed.minute);
    }
    times.push_back(time);
  }
}

std::size_t jtqScheduleEntries::countOf(const jtqScript& script, const jtqMode& mode) {
  const std::int32_t entries = entriesToTest(script, scheduleOf(script, mode));
  return at(entries > 0 ? entries : 0);
}

bool jtqScheduleEntries::shows(std::size_t entry, std::int32_t hour, std::int32_t minute) const {
  // The hour first, the minute only when the hours are equal.
  const EntryTime& time = times[entry];
  return time.text == TimeText::Time && time.hour == hour && time.minute == minute;
}

bool jtqScheduleEntries::timeOf(std::size_t entry, jtqTime& time) const {
  const EntryTime& kept = times[entry];
  if (kept.text != TimeText::Time) return false;
  time.hour = kept.hour;
  time.minute = kept.minute;
  return true;
}

jtqMinuteCycle::jtqMinuteCycle(jtqScript& owner, const jtqMode& ownerMode)
    : script(owner), mode(ownerMode), entries(owner, ownerMode) {}

void jtqMinuteCycle::draw(std::int32_t hour, std::int32_t minute) {
  setCursor(kTextRow, kClockColumn);
  writeOutput(clockText(hour, minute));

  // Every entry is tested, in entry order. An entry is read, through
  // queryEntryItem, for its text when it is shown, and for its time text
  // when that query fails, for its report line.
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    const auto index = static_cast<std::int32_t>(i);
    if (entries.reportsEachMinute(i)) queryEntryItem(script, mode, index, kEntryTimeItem);
    if (!entries.shows(i, hour, minute)) continue;
    setCursor(kTextRow, kEntryColumn);
    writeOutput(std::string_view(kEntryWipe, kEntryWipeWidth));
    setCursor(kTextRow, kEntryColumn);
    writeScriptText(queryEntryItem(script, mode, index, kEntryTextItem));
  }
}

void playSchedule(jtqScript& script, const jtqMode& mode, jtqScheduleHeader& header) {
  header.title = script.queryItem(mode, kHeaderModeIndex, kTitleItem);
  header.subtitle = script.queryItem(mode, kHeaderModeIndex, kSubtitleItem);
  const bool startKnown = header.start.parse(script.queryItem(mode, kHeaderModeIndex, kStartItem));
  const bool endKnown = header.end.parse(script.queryItem(mode, kHeaderModeIndex, kEndItem));

  clearRectangle(0, 0, kHeaderRows, kHeaderColumns);
  setCursor(1, kTitleColumn);
  writeScriptText(header.title);
  writeOutput(" ");
  writeScriptText(header.subtitle);
  setCursor(kTextRow, kEntryColumn);
  writeScriptText(script.queryItem(mode, kHeaderModeIndex, kOpeningItem));

  // Without both times there is no clock to run.
  if (!startKnown || !endKnown) return;

  std::int32_t hour = header.start.hour;
  std::int32_t minute = header.start.minute;
  // A clock already at its end runs no minute, so nothing is prepared.
  if (hour == header.end.hour && minute == header.end.minute) return;
  jtqMinuteCycle cycle(script, mode);
  // Minute k is drawn k seconds after the first began to be drawn: each
  // wait ends whole seconds after the pace's start, so that a minute that
  // takes long to draw delays itself and none after it.
  jtqClockPace pace(kMinuteTicks);
  pace.start();
  while (hour != header.end.hour || minute != header.end.minute) {
    cycle.draw(hour, minute);
    pace.wait();
    advanceClock(hour, minute);
  }
}
