#ifndef JTQ_CHECK_SOURCE_HINTS_H_
#define JTQ_CHECK_SOURCE_HINTS_H_

#include <string>

#include "check/check_findings.h"

// Appends to `report` the warnings that `text`, the bytes of the file named
// `name` in places, earns by its lines alone: no-comments at each line
// whose first word begins with "//" or ";", since the format has no
// comment syntax and reads those words as all others.
void addCommentFindings(jtqCheckReport& report, const std::string& text, const std::string& name);

// Puts first in `report` the own-mode-source warning, at line 1, when the
// folder of the script named `name` is not the working directory and holds
// a standard.jtq: the check, as a run started here, reads the working
// directory's.
void addOwnModeSourceFinding(jtqCheckReport& report, const std::string& name);

#endif  // JTQ_CHECK_SOURCE_HINTS_H_
