#ifndef JTQ_CHECK_LOOKALIKE_SPACE_CHECK_H_
#define JTQ_CHECK_LOOKALIKE_SPACE_CHECK_H_

#include <string>

#include "check/check_findings.h"

// Puts first among the findings of `report` a look-alike-space warning
// for each space character
// other than the ASCII space (U+00A0 NO-BREAK SPACE and the other space
// separators) in `text`, the bytes of the file named `name` in places:
// drawn as a
// blank, it separates no words. When a part of the word on either side of
// it begins with "#", as a keyword does, a blank was surely meant, and the
// warning's certain fix puts an ASCII space in its place; elsewhere (a
// text that the author may have joined on purpose) it has none. Placed
// first, its repair goes before that of an error that the space caused (a
// keyword glued to the word before it).
void addLookalikeSpaceFindings(jtqCheckReport& report, const std::string& text,
                               const std::string& name);

#endif  // JTQ_CHECK_LOOKALIKE_SPACE_CHECK_H_
