#ifndef JTQ_TEXT_UNIFIED_DIFF_H_
#define JTQ_TEXT_UNIFIED_DIFF_H_

#include <string>

// The difference from `before` to `after`, by lines, as `diff -u` writes
// it: "--- LABEL" and "+++ LABEL" (the two labels, without time stamps),
// then hunks of the changed lines with three lines of context each side,
// hunks whose context would meet written as one, and "\ No newline at end
// of file" after a last line without one. Lines are compared whole, line
// ends included. Empty when the texts are equal. A line-for-line change
// (as repairs within lines make) gives each changed line its own "-" and
// "+"; texts of different line counts differ in one block between their
// common first and last lines.
std::string unifiedDiff(const std::string& before, const std::string& after,
                        const std::string& beforeLabel, const std::string& afterLabel);

#endif  // JTQ_TEXT_UNIFIED_DIFF_H_
