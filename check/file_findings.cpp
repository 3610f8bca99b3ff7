#include "check/file_findings.h"

#include "check/byte_order_mark_check.h"
#include "check/lookalike_space_check.h"
#include "check/source_hints.h"

void addFileFindings(jtqCheckReport& report, const std::string& path, const std::string& name) {
  addCommentFindings(report, path, name);
  addLookalikeSpaceFindings(report, path, name);
  addByteOrderMarkFinding(report, path, name);
}
