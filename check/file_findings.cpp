#include "check/file_findings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "check/byte_order_mark_check.h"
#include "check/lookalike_space_check.h"
#include "check/source_hints.h"

void addFileFindings(jtqCheckReport& report, const std::string& path, const std::string& name) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return;
  std::ifstream file(path, std::ios::in | std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return;
  addCommentFindings(report, text, name);
  addLookalikeSpaceFindings(report, text, name);
  addByteOrderMarkFindingOfText(report, text, name);
}
