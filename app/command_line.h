#ifndef JTQ_APP_COMMAND_LINE_H_
#define JTQ_APP_COMMAND_LINE_H_

#include <iosfwd>

// The program for its command line, returning its exit status:
// - no arguments: the interactive run on `in` (see runEntry), unchanged;
// - "--check [--strict] FILE...": checks each script (see checkScript) and
//   returns 0 when all would load, 1 when any would be refused (or, with
//   --strict, drew a warning);
// - "--help": the usage on standard output, 0; "--version": "jtq VERSION", 0;
// - anything else (an unknown option, no FILE, a FILE that is a
//   directory): a line saying what is wrong and the usage, on standard
//   error, 2.
int runCommandLine(int argc, const char* const* argv, std::istream& in);

#endif  // JTQ_APP_COMMAND_LINE_H_
