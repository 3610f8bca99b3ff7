#ifndef JTQ_APP_MODE_SOURCE_HINT_H_
#define JTQ_APP_MODE_SOURCE_HINT_H_

#include <string>

// The commonest first mistake: a run started outside the script's folder,
// where standard.jtq is not, while the script's folder has one. A run
// reads the mode source from the working directory only (and goes on doing
// so); this note only says so, on standard error, after the run's report
// lines.
//
// The line "jtq: note: standard.jtq is read from the working directory;
// there is one in FOLDER/", its line end included, when `modeSourceFile` cannot be
// opened for reading from the working directory and the folder of
// `scriptFile` is another one that holds a regular file of that name.
// Control bytes of the folder's name are written as \xNN (their visible
// form, console/visible_text.h). Empty otherwise.
std::string modeSourceNote(const std::string& scriptFile, const std::string& modeSourceFile);

#endif  // JTQ_APP_MODE_SOURCE_HINT_H_
