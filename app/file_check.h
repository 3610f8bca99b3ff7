#ifndef JTQ_APP_FILE_CHECK_H_
#define JTQ_APP_FILE_CHECK_H_

#include <string>

#include "check/check_findings.h"

// The check of one FILE as `jtq --check` makes it: as a mode source when
// `name` is standard.jtq (wherever it lies), else as a script against the
// standard.jtq of the working directory; a byte-order mark at its start
// warned of first. `path` is read and `name` is what the places say.
jtqCheckReport checkFile(const std::string& path, const std::string& name);

#endif  // JTQ_APP_FILE_CHECK_H_
