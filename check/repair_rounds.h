#ifndef JTQ_CHECK_REPAIR_ROUNDS_H_
#define JTQ_CHECK_REPAIR_ROUNDS_H_

#include <cstdint>
#include <set>
#include <string>
#include <tuple>

#include "check/check_record.h"

// The errors that the check's rounds of repairs have found, as far as
// telling one found again goes. A repair that leads back to an error
// already found makes no progress, and the rounds end there rather than
// say it again. It happens: two mode names that the mode source defines,
// neither with kind words, each the other's nearest ("Day" and "day"),
// send the repair of the header's name from one to the other and back.
class jtqRepairRounds {
 public:
  // Whether `error`, the error of a round, is one of those noted: the same
  // finding at the same place of the file's words (both mapped back to
  // them) with the same text.
  bool repeats(const jtqPendingFinding& error) const;

  // Notes `error` as found.
  void note(const jtqPendingFinding& error);

 private:
  using Key = std::tuple<int, bool, std::int64_t, std::int64_t, std::int64_t, bool, std::string>;
  static Key keyOf(const jtqPendingFinding& error);

  std::set<Key> found;
};

#endif  // JTQ_CHECK_REPAIR_ROUNDS_H_
