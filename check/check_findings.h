#ifndef JTQ_CHECK_CHECK_FINDINGS_H_
#define JTQ_CHECK_CHECK_FINDINGS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "text/text_source.h"

// What the script check finds, as records: the program's own text output
// of `jtq --check` is written from these, and any other reader (an editor's
// language server) takes them as they are.

// A place in a file: line and column from 1, the column in bytes (a tab is
// one); `length` is the length in bytes of the word there, or of the part
// of it meant (0: the file as a whole at line 1, column 1, or a point
// between two bytes, where a fix inserts).
struct jtqSourcePlace {
  std::string file;
  std::int64_t line = 1;
  std::int64_t column = 1;
  std::int64_t length = 0;
};

enum class jtqSeverity { Error, Warning };

// A related place: where a run noticed a mistake made elsewhere, or the
// other half of a pair.
struct jtqCheckNote {
  jtqSourcePlace place;
  std::string text;
};

// One edit of a repair: replace `place.length` bytes at `place` by `text`
// (length 0: insert `text` there).
struct jtqFixEdit {
  jtqSourcePlace place;
  std::string text;
};

struct jtqCheckFinding {
  jtqSeverity severity = jtqSeverity::Error;
  std::string code;  // stable, e.g. "missing-cend", "hidden-entry"; see the finding table
  jtqSourcePlace place;
  std::string message;  // without "error:" and without the [code]
  std::vector<jtqCheckNote> notes;
  std::vector<jtqFixEdit> fix;  // a certain repair (all edits together), or empty
};

struct jtqCheckReport {
  // A run would refuse to load the file; the first error is then the run's.
  bool refused = false;
  // In file order for each file: the script's findings first, then those
  // that lie in the mode source.
  std::vector<jtqCheckFinding> findings;
  // The report lines that a run writes on standard output for this file,
  // each with its line end, the FATAL line of a refused load included.
  std::string reportLines;
};

// Checks the script `script` with `modeSource` as its mode source, as a
// run would load them (a run reads the file "standard.jtq" of its working
// directory), naming them in places as `scriptName` and `modeSourceName`.
// Either may be a file or a text in memory; a file is read afresh by each
// pass, as a run reads it. Writes nothing and makes no file: the run's
// report lines are kept in the report. A refused script gets its first
// error from the run's own load, then, as far as a certain repair leads,
// the errors after it; a script that loads, or whose repairs let it load,
// gets a warning for each thing that would play otherwise than surely
// meant.
jtqCheckReport checkScript(const jtqTextSource& script, const std::string& scriptName,
                           const jtqTextSource& modeSource, const std::string& modeSourceName);

// Checks a mode source on its own, reading its definitions as a run reads
// them: errors when it cannot be read, warnings for a mode defined twice, a
// definition without kind words, and a word in a definition that is no
// kind. `refused` is set only when it cannot be read.
jtqCheckReport checkModeSource(const jtqTextSource& modeSource, const std::string& name);

#endif  // JTQ_CHECK_CHECK_FINDINGS_H_
