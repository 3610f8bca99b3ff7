#ifndef JTQ_APP_ENTRY_H_
#define JTQ_APP_ENTRY_H_

#include <string>

// Longest script name the name buffer holds; a longer one is refused.
constexpr int kMaxScriptNameLength = 63;

// The whole run: prompts "Script file (*.jtq):", reads one word of standard
// input (console/standard_input.h) as the script's name, counts and reads
// its words, loads it and plays it, then waits for a key. Returns 0 after
// a completed playback, or -1 after a load that failed, which ends with the
// "FATAL error in main routine : 90" line and a key press. A name longer
// than kMaxScriptNameLength characters is refused: it leaves the name
// empty, which no file answers to.
//
// Only jtqException is handled here; anything else (running out of memory)
// leaves the function, with the console's session ended on the way.
int runEntry();

// The same run for the script `fileName`, given whole (any length, blanks
// included) rather than typed: no prompt is written and nothing is read
// from standard input but the final key, where a run without a terminal
// reads it. The mode source is still "standard.jtq" of the working
// directory. Returns as runEntry does.
int runScriptFile(const std::string& fileName);

#endif  // JTQ_APP_ENTRY_H_
