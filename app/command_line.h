#ifndef JTQ_APP_COMMAND_LINE_H_
#define JTQ_APP_COMMAND_LINE_H_

// The program for its command line, returning its exit status:
// - no arguments: the interactive run, its script's name read from
//   standard input (see runEntry);
// - "FILE" (or "-- FILE"): the same run for FILE, without the prompt (see
//   runScriptFile); its status is the run's;
// - "--check FILE...": checks each script (see checkScript), or
//   each FILE named "standard.jtq" as a mode source, and writes what it
//   finds (see writeCheckReport); returns 0 when all would load, 1 when any
//   would be refused (or, with --strict, drew a warning that is not
//   silenced by --ignore=CODE,...). A FILE that is missing or a directory
//   is refused on its own; the others are still checked;
// - "--help": the usage on standard output, 0; "--version": "jtq VERSION",
//   0; whichever comes first, among any other arguments;
// - anything else (an unknown option or finding code, no FILE, more than
//   one FILE to play, --strict or --ignore without --check): a line saying
//   what is wrong and the usage, on standard error, 2.
// Options may stand anywhere before "--"; every argument after it is a
// FILE.
// When standard output refuses what is written to it, the run ends at the
// next flush (each drawn minute, the key wait, the end of the help, of the
// version and of each FILE's check): its terminal is restored, the line
// "jtq: cannot write to standard output: REASON" goes to standard error,
// and the status is 1, or 3 for --check.
int runCommandLine(int argc, const char* const* argv);

#endif  // JTQ_APP_COMMAND_LINE_H_
