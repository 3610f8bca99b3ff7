#ifndef JTQ_CHECK_CHECK_FINDINGS_H_
#define JTQ_CHECK_CHECK_FINDINGS_H_

#include <cstdint>
#include <string>
#include <vector>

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
  // The check stopped at its most errors: more may follow.
  bool capped = false;
};

#endif  // JTQ_CHECK_CHECK_FINDINGS_H_
