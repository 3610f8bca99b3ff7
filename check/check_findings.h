#ifndef JTQ_CHECK_CHECK_FINDINGS_H_
#define JTQ_CHECK_CHECK_FINDINGS_H_

#include <string>

#include "check/finding_list.h"

// What the script check of one file gives: its verdict, its findings and
// the report lines a run would write.

struct jtqCheckReport {
  // A run would refuse to load the file; the first error is then the run's.
  bool refused = false;
  // In file order for each file: the script's findings first, then those
  // that lie in the mode source.
  jtqFindingList findings;
  // The report lines that a run writes on standard output for this file,
  // each with its line end, the FATAL line of a refused load included.
  std::string reportLines;
  // The check stopped at its most errors: more may follow.
  bool capped = false;
};

#endif  // JTQ_CHECK_CHECK_FINDINGS_H_
