#ifndef JTQ_CHECK_FILE_FINDINGS_H_
#define JTQ_CHECK_FILE_FINDINGS_H_

#include <string>

#include "check/check_findings.h"
#include "text/text_source.h"

// Adds to the check `report` of `source` (named `name` in places) what its
// bytes show whether or not it loads: lines that begin as comments would
// (addCommentFindings), look-alike spaces (addLookalikeSpaceFindings) and,
// first, a byte-order mark (addByteOrderMarkFindingOfText), from one read
// of its bytes as they are stored. For a script and a mode source alike,
// a file or a text in memory; both `jtq --check` and the language server
// add them. A text that cannot be read adds nothing.
void addFileFindings(jtqCheckReport& report, const jtqTextSource& source,
                     const std::string& name);

#endif  // JTQ_CHECK_FILE_FINDINGS_H_
