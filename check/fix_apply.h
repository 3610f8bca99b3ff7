#ifndef JTQ_CHECK_FIX_APPLY_H_
#define JTQ_CHECK_FIX_APPLY_H_

#include <cstddef>
#include <string>
#include <vector>

#include "check/check_findings.h"

// The certain repairs of a check, made in the text they were found in.
struct jtqAppliedFixes {
  std::string text;                  // the text with the repairs made
  std::vector<std::size_t> applied;  // the findings whose repairs were made, by index
};

// Makes in `text`, the bytes of the file named `file` in the findings'
// places, the repair of every finding that has one wholly in that file, as
// one round: the edits are placed by line (line feeds counted) and column
// (bytes), and made from the end of the text back, so that no edit moves
// another's place. Two edits at one point go in in the findings' order. A
// repair of which an edit lies outside the text, or overlaps an edit made
// already, is left for the next round, whole.
jtqAppliedFixes applyFixes(const std::string& text, const jtqFindingList& findings,
                           const std::string& file);

// The same for findings given whole.
jtqAppliedFixes applyFixes(const std::string& text, const std::vector<jtqCheckFinding>& findings,
                           const std::string& file);

#endif  // JTQ_CHECK_FIX_APPLY_H_
