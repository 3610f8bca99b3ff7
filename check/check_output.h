#ifndef JTQ_CHECK_CHECK_OUTPUT_H_
#define JTQ_CHECK_CHECK_OUTPUT_H_

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "check/check_findings.h"

// The width taken for a terminal that does not say its own.
constexpr std::size_t kUnknownTerminalColumns = 80;

// How `jtq --check` writes a report.
struct jtqCheckStyle {
  // Under each line, the source line with a caret under the place and, for
  // a certain repair, the text to insert or to put in place; for a person
  // at a terminal. Otherwise one line for each finding and each note, as
  // editors read them.
  bool terminal = false;
  // Bytes above 127 in a message are shown as they are (the locale's
  // character set is UTF-8) rather than escaped as \xNN.
  bool utf8 = false;
  std::vector<std::string> ignored;  // codes whose findings are not written
  // The terminal's width: a source line wider than it is cut to a window
  // around the caret, marked "..." where it is cut. 0: never cut.
  std::size_t columns = kUnknownTerminalColumns;
  // The most threads that make a long report's lines beside the one that
  // writes them, fewer on a machine of fewer cores; none (0 or 1) for a
  // short report, whose lines one thread makes sooner. The bytes are the
  // same however many.
  std::size_t threads = 3;
};

// What was written of one report.
struct jtqCheckTally {
  int errors = 0;
  int warnings = 0;
};

// Writes `report`: its report lines to `out`, as a run writes them, then
// each finding that `style` does not silence to `diagnostics` as
// "FILE:LINE:COLUMN: error: MESSAGE [CODE]" (or "warning:"), each of its
// notes after it as "FILE:LINE:COLUMN: note: TEXT"; on a terminal, a
// check that stopped at its most errors ends with a line that says more
// may follow. Control bytes in file
// names and messages are escaped as \xNN. The findings' lines reach
// `diagnostics` in blocks of whole lines, at most about 256 KiB each,
// all written by the calling thread.
jtqCheckTally writeCheckReport(const jtqCheckReport& report, const jtqCheckStyle& style,
                               std::ostream& out, std::ostream& diagnostics);

#endif  // JTQ_CHECK_CHECK_OUTPUT_H_
