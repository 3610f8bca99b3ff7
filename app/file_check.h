#ifndef JTQ_APP_FILE_CHECK_H_
#define JTQ_APP_FILE_CHECK_H_

#include <iosfwd>
#include <string>

#include "check/check_findings.h"

// The check of one FILE as `jtq --check` makes it: as a mode source when
// `name` is standard.jtq (wherever it lies), else as a script against the
// standard.jtq of the working directory; a byte-order mark at its start
// warned of first. `path` is read and `name` is what the places say.
jtqCheckReport checkFile(const std::string& path, const std::string& name);

// What `jtq --check -` checks: the script read whole from `in`, once, and
// checked as a script named "<stdin>" in the places. The check reads it
// from a scratch file of its own (see jtqScratchFile).
jtqCheckReport checkStandardInput(std::istream& in);

// The name that places give the standard input's script: "<stdin>".
extern const char kStandardInputName[];

#endif  // JTQ_APP_FILE_CHECK_H_
