#ifndef JTQ_APP_ENTRY_H_
#define JTQ_APP_ENTRY_H_

#include <iosfwd>

// Longest script name the name buffer holds; a longer one is refused.
constexpr int kMaxScriptNameLength = 63;

// The whole run: prompts "Script file (*.jtq):", reads one word from `in` as
// the script's name, counts and reads its words, loads it and plays it,
// then waits for a key. Returns 0 after a completed playback, or -1 after a
// load that failed, which ends with the "FATAL error in main routine : 90"
// line and a key press. A name longer than kMaxScriptNameLength characters
// is refused: it leaves the name empty, which no file answers to.
//
// Only jtqException is handled here; anything else (running out of memory)
// leaves the function, with the console's session ended on the way.
int runEntry(std::istream& in);

#endif  // JTQ_APP_ENTRY_H_
