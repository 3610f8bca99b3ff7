#ifndef JTQ_LSP_PLAYBACK_TIMELINE_H_
#define JTQ_LSP_PLAYBACK_TIMELINE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "text/text_source.h"

// What playback makes of one entry of the schedule, said for a person
// pointing at it: when it is shown and until when, or why it never is.
struct jtqEntryStory {
  std::int64_t firstWord;  // the entry's "#cat", a script word index
  std::int64_t lastWord;   // its last word
  std::string text;        // e.g. "shown at 08:01, replaced at 08:03 by \"Walk\""
};

// What a load of a script leaves for playback to do.
struct jtqPlaybackTimeline {
  bool loaded = false;             // false: a run refuses the script
  std::vector<std::string> kinds;  // the mode's kind words, "cat" or "align"
  std::vector<jtqEntryStory> entries;  // in script order
};

// Loads the script `script` with `modeSource` as a run would (the run's own
// load, its report lines kept from the console) and follows playback's clock without waiting: every entry that
// the clock shows, the entry that replaces it next (the later entry of the
// same minute, or the first entry shown at a later minute), and the end.
// Costs the load and one forecast of the playback.
jtqPlaybackTimeline followPlayback(const jtqTextSource& script, const jtqTextSource& modeSource);

class jtqScript;
class jtqMode;

// The same for a script already loaded under `mode`; `loaded` false when
// the load was refused, which leaves only the kinds read. Costs one
// forecast of the playback (forecastPlayback).
jtqPlaybackTimeline timelineOf(const jtqScript& script, const jtqMode& mode, bool loaded);

#endif  // JTQ_LSP_PLAYBACK_TIMELINE_H_
