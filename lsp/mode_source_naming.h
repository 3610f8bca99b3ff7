#ifndef JTQ_LSP_MODE_SOURCE_NAMING_H_
#define JTQ_LSP_MODE_SOURCE_NAMING_H_

#include <string>

#include "check/check_findings.h"

// In the messages of `report`, the check of the script at `scriptPath`
// against the mode source at `modeSourcePath`, names the mode source by its
// path relative to the script's folder (beside it: "standard.jtq"), as
// `jtq --check` names it, rather than by the full path that the server
// checks it under. The places keep the full path, which the editor needs.
void nameModeSourceRelatively(jtqCheckReport& report, const std::string& scriptPath,
                              const std::string& modeSourcePath);

#endif  // JTQ_LSP_MODE_SOURCE_NAMING_H_
