/*
 * Reduces errors to keys held in a set, so noting one twice changes nothing.
 */
#include "check/repair_rounds.h"

jtqRepairRounds::Key jtqRepairRounds::keyOf(const jtqPendingFinding& error) {
  const jtqWordRef& at = error.at;
  // Notes and fix stay out: errors differing only there count as one.
  return Key(static_cast<int>(error.id), at.inModeSource, at.word, at.offset, at.length, at.atEnd,
             error.message);
}

bool jtqRepairRounds::repeats(const jtqPendingFinding& error) const {
  return found.count(keyOf(error)) > 0;
}

void jtqRepairRounds::note(const jtqPendingFinding& error) { found.insert(keyOf(error)); }
