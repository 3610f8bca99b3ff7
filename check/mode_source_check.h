#ifndef JTQ_CHECK_MODE_SOURCE_CHECK_H_
#define JTQ_CHECK_MODE_SOURCE_CHECK_H_

#include <string>

#include "check/check_findings.h"
#include "text/text_source.h"

// Checks a mode source on its own, reading its definitions as a run reads
// them: errors when it cannot be read, warnings for a mode defined twice, a
// definition without kind words, and a word in a definition that is no
// kind. `refused` is set only when it cannot be read.
jtqCheckReport checkModeSource(const jtqTextSource& modeSource, const std::string& name);

#endif  // JTQ_CHECK_MODE_SOURCE_CHECK_H_
