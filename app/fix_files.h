#ifndef JTQ_APP_FIX_FILES_H_
#define JTQ_APP_FIX_FILES_H_

#include <string>
#include <vector>

// `jtq --fix FILE...`: for each FILE, makes the certain repair of every
// finding of its check, checks the repaired text again and repairs again,
// until no finding has a repair left, and writes the file back whole (see
// replaceFile), its line ends and permissions kept. Says on standard error
// each repair made, "FILE:LINE:COLUMN: fixed: MESSAGE [CODE]" (placed in
// the text as it stood at that round), then each finding left, as the
// check writes it, and the check's summary line of those. A FILE that
// still holds an error without a certain repair is left untouched, and
// its check's findings are written as they are. With `diffOnly`
// (--diff), writes on standard output what --fix would change, as
// `diff -u` writes it, and changes nothing.
// A FILE "-" is the script on standard input, read once, whole, into
// memory, and named "<stdin>" in what is said: its text is written on
// standard output, fixed, or as it was read when it cannot be (with
// `diffOnly`, only its diff, labelled "<stdin>").
// Returns the worst status of the FILEs: 0 when the check of what is left
// passes (warnings may stay), 1 when an error is left, 2 for a FILE that
// is missing, a directory, or cannot be read, 3 when a FILE could not be
// written back (read-only, changed since it was read, the disk full),
// which is then untouched, byte for byte.
int fixFiles(const std::vector<std::string>& files, bool diffOnly);

#endif  // JTQ_APP_FIX_FILES_H_
