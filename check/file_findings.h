#ifndef JTQ_CHECK_FILE_FINDINGS_H_
#define JTQ_CHECK_FILE_FINDINGS_H_

#include <string>

#include "check/check_findings.h"

// Adds to the check `report` of the file `path` (named `name` in places)
// what its bytes show whether or not it loads: lines that begin as
// comments would (addCommentFindings), look-alike spaces
// (addLookalikeSpaceFindings) and, first, a byte-order mark
// (addByteOrderMarkFinding), from one read of the file. For a script and
// a mode source alike; both `jtq --check` and the language server add
// them. A file that cannot be read adds nothing.
void addFileFindings(jtqCheckReport& report, const std::string& path, const std::string& name);

#endif  // JTQ_CHECK_FILE_FINDINGS_H_
