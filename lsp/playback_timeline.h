#ifndef JTQ_LSP_PLAYBACK_TIMELINE_H_
#define JTQ_LSP_PLAYBACK_TIMELINE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "playback/playback_forecast.h"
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

class jtqScript;
class jtqMode;

// The text of word `word` (0 or more) of the script that stories were read
// from, as its load read it: the script's own word, or the same bytes of
// the text that the script was loaded from.
using jtqScriptWordText = std::function<std::string(std::int64_t word)>;

// What playback makes of a load, kept small enough to be read off every
// check and held for each version of a document: for each entry the words
// it spans, and where the forecast writes it. Nothing of an entry's time
// or text is copied: each story is said only when asked for, from the
// words of the text that the load read (a version's model holds that
// text). timelineOf says every story this way.
class jtqPlaybackStories {
 public:
  jtqPlaybackStories() = default;

  // The stories of the script `script` as a load left it under `mode`;
  // `loaded` false when the load was refused, which leaves only the kinds
  // read. Costs one forecast of the playback (forecastPlayback) and eight
  // bytes an entry.
  jtqPlaybackStories(const jtqScript& script, const jtqMode& mode, bool loaded);

  // The same stories, but for the forecast, which is left to whoever makes
  // the one of that load anyway (the check's warnings): they are whole once
  // takeForecast has been given it, or at once when they need none.
  // Costs eight bytes an entry.
  static jtqPlaybackStories awaitingForecast(const jtqScript& script, const jtqMode& mode,
                                             bool loaded);

  // Whether the stories still wait for their forecast (see
  // awaitingForecast).
  bool awaitsForecast() const { return forecastToCome; }

  // Gives stories that await it their forecast: forecastPlayback's of the
  // load they were read from, with its list of the texts written, moved
  // out of `forecast`. Nothing for stories that await none.
  void takeForecast(jtqPlaybackForecast& forecast);

  bool loaded() const { return wasLoaded; }
  const std::vector<std::string>& kinds() const { return kindWords; }
  std::size_t size() const { return entries.size(); }

  // The story of entry `i` (less than size()), its time and texts read
  // through `word` from the words of the script these stories were read
  // from.
  jtqEntryStory story(std::size_t i, const jtqScriptWordText& word) const;

  // The index of the entry whose words hold the script word `word`, or -1
  // when none does; a binary search.
  std::int64_t entryAt(std::int64_t word) const;

 private:
  // An entry's words: item k of it (its "#cat", time, text, ...) is the
  // script word firstWord + k, for k less than `count`.
  struct Entry {
    std::int32_t firstWord;
    std::int32_t count;
  };
  // The stories of the load but for what its forecast tells.
  struct ForecastToCome {};
  jtqPlaybackStories(const jtqScript& script, const jtqMode& mode, bool loaded, ForecastToCome);
  std::string timeOf(std::size_t i, const jtqScriptWordText& word) const;
  std::string textOf(std::size_t i, const jtqScriptWordText& word) const;

  bool wasLoaded = false;
  bool forecastToCome = false;  // the forecast is still to be given
  bool clockedHeader = false;   // the first grouping is the header category
  std::vector<std::string> kindWords;
  std::vector<Entry> entries;
  std::string none;   // why nothing at all is shown, when that is so
  std::string until;  // how the last shown entry's story ends
  jtqPlaybackForecast forecast;
};

// Loads the script `script` with `modeSource` as a run would (the run's own
// load, its report lines kept from the console) and follows playback's clock without waiting: every entry that
// the clock shows, the entry that replaces it next (the later entry of the
// same minute, or the first entry shown at a later minute), and the end.
// Costs the load and one forecast of the playback.
jtqPlaybackTimeline followPlayback(const jtqTextSource& script, const jtqTextSource& modeSource);

// The same for a script already loaded under `mode`; `loaded` false when
// the load was refused, which leaves only the kinds read. Costs one
// forecast of the playback (forecastPlayback).
jtqPlaybackTimeline timelineOf(const jtqScript& script, const jtqMode& mode, bool loaded);

#endif  // JTQ_LSP_PLAYBACK_TIMELINE_H_
