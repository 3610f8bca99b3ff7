#ifndef JTQ_CHECK_MISSING_MODE_NAME_H_
#define JTQ_CHECK_MISSING_MODE_NAME_H_

#include <string>
#include <vector>

#include "check/check_load_view.h"
#include "check/check_record.h"

// For a load refused because the mode that the header names is not
// defined: when that name begins with "#", the author surely left the
// name out and the header took the next keyword for it. Sets `out` to the
// missing-mode-name error, at the point after "standard", naming the
// modes of `modeSource` that the mode source defines (`names`); when it
// defines one only, that one was surely meant, and the error's fix
// inserts it. False, leaving `out` alone, for any other name.
bool missingModeNameFinding(const jtqLoadView& load, const std::vector<std::string>& names,
                            const std::string& modeSource, jtqPendingFinding& out);

#endif  // JTQ_CHECK_MISSING_MODE_NAME_H_
