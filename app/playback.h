#ifndef JTQ_APP_PLAYBACK_H_
#define JTQ_APP_PLAYBACK_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/schedule_time.h"

class jtqScript;
class jtqMode;
class jtqAlignment;

// The schedule's header, taken from the category at mode index 0: items 1
// to 4 are the title, the subtitle, the start time and the end time.
struct jtqScheduleHeader {
  std::string title;
  std::string subtitle;
  jtqTime start;
  jtqTime end;
};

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

// The minute of playback as playSchedule repeats it, for a schedule that
// stays as it is while it plays (nothing changes the entries during a
// playback). Each entry's time text is read once, when the cycle is made,
// and kept as the two numbers that the clock is compared with; each draw()
// then does what drawMinute does: it draws the clock and tests every entry
// in entry order, and an entry whose time text cannot be queried is queried
// again, reporting again, at every minute. A matching entry's text is read
// from the entry when it is shown.
class jtqMinuteCycle {
 public:
  jtqMinuteCycle(jtqScript& script, const jtqMode& mode);

  // One minute without its wait, as drawMinute(script, mode, hour, minute).
  void draw(std::int32_t hour, std::int32_t minute);

 private:
  // What one entry's time text says. Every time text that matches some
  // clock holds five characters or more, and each of its pairs gives a
  // number from -1936 to 869.
  enum class TimeText : std::uint8_t {
    Query,  // no item 1 to read: left to queryEntryItem, every minute
    Never,  // fewer than five characters: matches no clock
    Time,   // the numbers `hour` and `minute`
  };
  struct EntryTime {
    std::int16_t hour;
    std::int16_t minute;
    TimeText text;
  };

  jtqScript& script;
  const jtqMode& mode;
  const jtqAlignment* schedule;  // the alignment at mode index 1, if any
  std::vector<EntryTime> times;  // one per entry that a minute tests
};

#endif  // JTQ_APP_PLAYBACK_H_
