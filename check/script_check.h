#ifndef JTQ_CHECK_SCRIPT_CHECK_H_
#define JTQ_CHECK_SCRIPT_CHECK_H_

#include <functional>
#include <string>
#include <vector>

#include "check/check_findings.h"
#include "check/check_record.h"
#include "text/text_source.h"

class jtqScript;
class jtqMode;
struct jtqPlaybackForecast;

// Shown the run's own load of the script, the one whose verdict the check
// gives, as soon as it is made and before any repair: its script and mode
// as the load left them, and whether it loaded. For a reader that wants
// more of that load than the findings (the editor's story of playback)
// without loading the script again.
using jtqFirstLoadWatch = std::function<void(const jtqScript&, const jtqMode&, bool loaded)>;

// What a check of a script is asked to do beyond the run's load.
struct jtqCheckOptions {
  // The check stops after this many errors, the run's first and those that
  // repairs lead to; 0: no limit.
  int maxErrors = kMaxCheckErrors;
  // Codes whose findings are not wanted: not reported, and where they are
  // warnings, not even looked for.
  std::vector<std::string> ignored;
  // Shown the first load, when set.
  jtqFirstLoadWatch firstLoad;
  // When set, given the forecast of playback (forecastPlayback's, with its
  // list of the texts written) that the warnings made of the first load,
  // once they are found, whenever that load loaded: for the reader of
  // firstLoad, so that it need not foresee the same playback again.
  std::function<void(jtqPlaybackForecast&)> firstForecast;
};

// Checks the script `script` with `modeSource` as its mode source, as a
// run would load them (a run reads the file "standard.jtq" of its working
// directory), naming them in places as `scriptName` and `modeSourceName`.
// Either may be a file or a text in memory; a file is read afresh by each
// pass, as a run reads it. Writes nothing and makes no file: the run's
// report lines are kept in the report. A refused script gets its first
// error from the run's own load, then, as far as a certain repair leads,
// the errors after it; a script that loads, or whose repairs let it load,
// gets a warning for each thing that would play otherwise than surely
// meant.
jtqCheckReport checkScript(const jtqTextSource& script, const std::string& scriptName,
                           const jtqTextSource& modeSource, const std::string& modeSourceName,
                           const jtqCheckOptions& options = jtqCheckOptions());

#endif  // JTQ_CHECK_SCRIPT_CHECK_H_
