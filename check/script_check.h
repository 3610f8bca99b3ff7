#ifndef JTQ_CHECK_SCRIPT_CHECK_H_
#define JTQ_CHECK_SCRIPT_CHECK_H_

#include <string>

#include "check/check_findings.h"

// Checks the script file `scriptPath` with `modeSourcePath` as its mode
// source, as a run would load them (a run uses "standard.jtq" of its
// working directory), naming the files in places as `scriptName` and
// `modeSourceName`. Writes nothing: the run's report lines are kept in the
// report. A refused script gets its first error from the run's own load,
// then, as far as a certain repair leads, the errors after it; a script
// that loads, or whose repairs let it load, gets a warning for each thing
// that would play otherwise than surely meant.
jtqCheckReport checkScriptFindings(const std::string& scriptPath, const std::string& scriptName,
                                   const std::string& modeSourcePath,
                                   const std::string& modeSourceName);

#endif  // JTQ_CHECK_SCRIPT_CHECK_H_
