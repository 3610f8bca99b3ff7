/*
 * Compares two findings by kind, place and text; their notes and fixes do not count.
 */
#include "check/repair_rounds.h"

namespace {

bool samePlace(const jtqWordRef& a, const jtqWordRef& b) {
  return a.inModeSource == b.inModeSource && a.word == b.word && a.offset == b.offset &&
         a.length == b.length && a.atEnd == b.atEnd;
}

}  // namespace

bool repeatsLastError(const std::vector<jtqPendingFinding>& found, const jtqPendingFinding& error) {
  // Before the first error there is nothing to repeat, and back() needs a vector that is not
  // empty.
  if (found.empty()) return false;
  const jtqPendingFinding& last = found.back();
  return last.id == error.id && samePlace(last.at, error.at) && last.message == error.message;
}
