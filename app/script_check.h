#ifndef JTQ_APP_SCRIPT_CHECK_H_
#define JTQ_APP_SCRIPT_CHECK_H_

#include <iosfwd>
#include <string>

// What checking one script found.
struct jtqCheckOutcome {
  bool refused = false;  // a run would refuse to load the script
  int warnings = 0;      // warning lines written
};

// Checks the script `fileName` as a run started in the working directory
// would load it, through the run's own load (the same word passes, header,
// mode source "standard.jtq" and grouping build); nothing is played, no key
// is read and the terminal is left alone.
//
// For a script that a run would refuse, the report lines that the run
// prints go to standard output as it prints them, the FATAL line included,
// and one line goes to `diagnostics` saying where the load stopped and why:
// "FILE:LINE:COLUMN: error: ...", the place of the word to look at (in the
// script, or in "standard.jtq" for a problem of the mode source), or
// "FILE: error: ..." when no word is to blame. A script that loads gets a
// "warning:" line of the same form for each thing that the run does without
// complaint but surely was not meant: a time that holds no time, an end
// that the clock never reaches, an entry that is never shown or has no
// text, words that the load ignores, and what makes playback write report
// lines of its own. Each is named once.
//
// Costs the run's load, plus one more pass over a file only when there is
// a place to give.
jtqCheckOutcome checkScript(const std::string& fileName, std::ostream& diagnostics);

#endif  // JTQ_APP_SCRIPT_CHECK_H_
