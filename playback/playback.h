#ifndef JTQ_PLAYBACK_PLAYBACK_H_
#define JTQ_PLAYBACK_PLAYBACK_H_

#include <cstdint>
#include <string>
#include <vector>

#include "errors/exception.h"
#include "playback/schedule_time.h"

class jtqScript;
class jtqMode;

// The blanks that playback writes at row 2 from column 7 before each entry
// text: columns 7 to 44.
constexpr int kEntryWipeWidth = 38;

// The schedule's header, taken from the category at mode index 0: items 1
// to 4 are the title, the subtitle, the start time and the end time.
struct jtqScheduleHeader {
  std::string title;
  std::string subtitle;
  jtqTime start;
  jtqTime end;
};

// Where the schedule alignment, the grouping at mode index 1, lives: the
// index of its record among the script's alignments, or -1 when the mode
// has no alignment there, with `error` then what each entry query reports
// instead ("queried mode object is too high", "call too specific" or
// "corrupt data grouping value").
struct jtqScheduleLookup {
  std::int32_t record;
  const jtqException* error;
};
jtqScheduleLookup findSchedule(const jtqMode& mode);

// Item `itemIndex` of entry `entryIndex` of the schedule alignment (the
// grouping at mode index 1). A mode without that grouping, or with another
// kind there, raises the script's status; an item past the entry raises
// the entry's. Each failure writes its report line and gives "null".
// `entryIndex` must lie within that alignment.
std::string queryEntryItem(jtqScript& script, const jtqMode& mode, std::int32_t entryIndex,
                           std::int32_t itemIndex);

// Plays a loaded schedule: fills `header`, blanks rows 0-4 and columns 0-63,
// draws the title and subtitle on row 1 and the opening text at row 2,
// column 7, then runs the clock from the start time, one minute a second,
// drawing it at row 2, column 1 and showing at row 2, column 7 the text of
// every entry whose time equals it. Returns when the clock equals the end
// time; the end minute itself is never drawn. A start or end text too
// short to hold a time runs no clock: playback returns after the header.
void playSchedule(jtqScript& script, const jtqMode& mode, jtqScheduleHeader& header);

// One minute of playback without its wait: draws the clock and shows every
// matching entry.
void drawMinute(jtqScript& script, const jtqMode& mode, std::int32_t hour, std::int32_t minute);

// The entries that playback tests each minute, with what each one's time
// text says, read once for a schedule whose entries do not change while
// this exists. It holds the one rule of which entries a minute shows:
// shows(). Making one reads every entry's time text once; shows() then
// compares two numbers.
class jtqScheduleEntries {
 public:
  jtqScheduleEntries(const jtqScript& script, const jtqMode& mode);

  // How many entries a minute tests, in entry order.
  std::size_t size() const { return times.size(); }

  // What size() will be, without reading the entries.
  static std::size_t countOf(const jtqScript& script, const jtqMode& mode);

  // Whether the minute hour:minute shows entry `entry`: its time text holds
  // a time (five characters or more) whose hour pair equals `hour` and whose
  // minute pair equals `minute`, each pair read as jtqTime::parse reads it.
  bool shows(std::size_t entry, std::int32_t hour, std::int32_t minute) const;

  // The time that entry `entry` is shown at, when its time text holds one.
  bool timeOf(std::size_t entry, jtqTime& time) const;

  // Whether the query of entry `entry`'s time text fails, so that every
  // minute writes its report line: there is no schedule alignment, or the
  // entry has no item 1. Such an entry is never shown, since the query then
  // gives "null", which holds no time.
  bool reportsEachMinute(std::size_t entry) const { return times[entry].text == TimeText::Query; }

 private:
  // What one entry's time text says.
  enum class TimeText : std::uint8_t {
    Query,  // not read: queried every minute, and failing
    Never,  // too short to hold a time: matches no clock
    Time,   // the numbers `hour` and `minute`
  };
  struct EntryTime {
    std::int16_t hour;
    std::int16_t minute;
    TimeText text;
  };

  std::vector<EntryTime> times;  // one per entry that a minute tests
};

// The minute of playback as playSchedule repeats it. Each draw() does what
// drawMinute does, report lines included, for a schedule whose entries do
// not change while the cycle exists; each draw() costs a comparison of two
// numbers per entry, plus the queries of the entries it shows or that have
// no time text.
class jtqMinuteCycle {
 public:
  jtqMinuteCycle(jtqScript& script, const jtqMode& mode);

  // One minute without its wait, as drawMinute(script, mode, hour, minute).
  void draw(std::int32_t hour, std::int32_t minute);

 private:
  jtqScript& script;
  const jtqMode& mode;
  jtqScheduleEntries entries;
};

#endif  // JTQ_PLAYBACK_PLAYBACK_H_
