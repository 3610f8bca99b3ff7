/*
 * Looks for the UTF-8 mark at the start of a text and, if it is there, builds one warning and adds
 * it to the caller's report.
 */
#include "check/byte_order_mark_check.h"

#include <cstdint>

#include "check/finding_table.h"
#include "text/byte_order_mark.h"

namespace {

void addFinding(jtqCheckReport& report, const std::string& name) {
  jtqCheckFinding finding;
  finding.severity = jtqSeverity::Warning;
  finding.code = findingRow(jtqFindingId::ByteOrderMark).code;
  finding.place = {name, 1, 1, static_cast<std::int64_t>(kUtf8ByteOrderMarkSize)};
  finding.message = findingText(jtqFindingId::ByteOrderMark, {});
  // The fix covers the finding's own place, so that must be set before this line; the empty
  // replacement deletes the mark.
  finding.fix.push_back({finding.place, ""});
  report.findings.prepend(std::move(finding));
}

}  // namespace

void addByteOrderMarkFindingOfText(jtqCheckReport& report, const std::string& text,
                                   const std::string& name) {
  if (startsWithByteOrderMark(text.data(), text.size())) addFinding(report, name);
}
