#ifndef JTQ_APP_FILE_CHECK_H_
#define JTQ_APP_FILE_CHECK_H_

#include <iosfwd>
#include <string>

#include "check/check_findings.h"
#include "text/text_source.h"

// The check of one text as `jtq --check` makes it: as a mode source when
// `name` is standard.jtq (wherever it lies), else as a script against the
// standard.jtq of the working directory; a byte-order mark at its start
// warned of first. `text` is read (a file afresh by each pass, or a text
// in memory) and `name` is what the places say.
jtqCheckReport checkText(const jtqTextSource& text, const std::string& name);

// The check of the file `path`, named `path` in places.
jtqCheckReport checkFile(const std::string& path);

// What `jtq --check -` checks: the script read whole from `in`, once, into
// memory, and checked there as a script named "<stdin>" in the places.
jtqCheckReport checkStandardInput(std::istream& in);

// The name that places give the standard input's script: "<stdin>".
extern const char kStandardInputName[];

#endif  // JTQ_APP_FILE_CHECK_H_
