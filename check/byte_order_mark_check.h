#ifndef JTQ_CHECK_BYTE_ORDER_MARK_CHECK_H_
#define JTQ_CHECK_BYTE_ORDER_MARK_CHECK_H_

#include <string>

#include "check/check_findings.h"

// When `text`, the bytes of a file or of a text in memory (named `name` in
// places), begins with a UTF-8 byte-order mark, puts the byte-order-mark
// warning first among the findings of `report`: at line 1, column 1, over
// the mark's three bytes, with their removal as its certain fix. A run
// skips the mark, so the verdict stays as it is.
void addByteOrderMarkFindingOfText(jtqCheckReport& report, const std::string& text,
                                   const std::string& name);

#endif  // JTQ_CHECK_BYTE_ORDER_MARK_CHECK_H_
