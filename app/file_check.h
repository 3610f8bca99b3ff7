#ifndef JTQ_APP_FILE_CHECK_H_
#define JTQ_APP_FILE_CHECK_H_

#include <iosfwd>
#include <string>

#include "check/check_findings.h"
#include "check/script_check.h"
#include "text/text_source.h"

// The check of one text as `jtq --check` makes it: as a mode source when
// `name` is standard.jtq (wherever it lies), else as a script against the
// standard.jtq of the working directory; a byte-order mark at its start
// warned of first. `text` is read (a file afresh by each pass, or a text
// in memory) and `name` is what the places say. A script is checked with
// `options` (how many errors at most, the codes not wanted).
jtqCheckReport checkText(const jtqTextSource& text, const std::string& name,
                         const jtqCheckOptions& options = {});

// The check of the file `path`, named `path` in places.
jtqCheckReport checkFile(const std::string& path, const jtqCheckOptions& options = {});

// What `jtq --check -` checks: the script read whole from `in`, once, into
// memory, and checked there as a script named "<stdin>" in the places.
jtqCheckReport checkStandardInput(std::istream& in, const jtqCheckOptions& options = {});

// The name that places give the standard input's script: "<stdin>".
extern const char kStandardInputName[];

#endif  // JTQ_APP_FILE_CHECK_H_
