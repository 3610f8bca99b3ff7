/*
 * Builds the text of a line diff. unifiedDiff cuts both texts into lines, has changesOf find the
 * changed blocks, and then walks those blocks in order, gathering neighbours into hunks. Each hunk
 * gets its header from rangeText and its lines from appendLine. Line positions count from 0
 * throughout; only rangeText turns them into the 1-based numbers that are printed.
 */
#include "text/unified_diff.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kContext = 3;

// The lines of `text`, each with its line feed (the last one may lack it).
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // The npos case is taken apart because npos + 1 would wrap to 0 and the loop would never reach
    // the end.
    const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, stop - start));
    start = stop;
  }
  return lines;
}

// A block of change: lines [a, a + aCount) of before become lines
// [b, b + bCount) of after.
struct jtqChange {
  std::size_t a, aCount, b, bCount;
};

// Blocks come out in ascending order without overlapping, which the grouping into hunks relies on.
// In both forms below a block has a equal to b.
std::vector<jtqChange> changesOf(const std::vector<std::string>& before,
                                 const std::vector<std::string>& after) {
  std::vector<jtqChange> changes;
  if (before.size() == after.size()) {
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i] == after[i]) continue;
      if (!changes.empty() && changes.back().a + changes.back().aCount == i) {
        ++changes.back().aCount;
        ++changes.back().bCount;
      } else {
        changes.push_back({i, 1, i, 1});
      }
    }
    return changes;
  }
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  // Bounded by what the common start left over, so no line is counted twice: "a" against "a", "a"
  // gives head 1, tail 0 and the block {1, 0, 1, 1}.
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  changes.push_back({head, before.size() - head - tail, head, after.size() - head - tail});
  return changes;
}

void appendLine(std::string& out, char mark, const std::string& line) {
  out += mark;
  out += line;
  // The first line feed ends the unfinished line itself, so the marker stands on its own line.
  if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

// "-START,COUNT" as diff writes it: no count when it is 1, and the line
// before the block when it is empty.
std::string rangeText(std::size_t start, std::size_t count) {
  if (count == 1) return std::to_string(start + 1);
  return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

}  // namespace

std::string unifiedDiff(const std::string& before, const std::string& after,
                        const std::string& beforeLabel, const std::string& afterLabel) {
  // Without this, equal texts would give the two label lines with no hunk.
  if (before == after) return std::string();
  const std::vector<std::string> a = linesOf(before);
  const std::vector<std::string> b = linesOf(after);
  const std::vector<jtqChange> changes = changesOf(a, b);
  std::string out = "--- " + beforeLabel + "\n+++ " + afterLabel + "\n";
  for (std::size_t first = 0; first < changes.size();) {
    // The changes whose context meets go in one hunk.
    std::size_t last = first;
    // Counts the unchanged lines between two blocks. Changes at 1 and 8 leave 6 and share a hunk;
    // at 1 and 9 they leave 7 and start a new one.
    while (last + 1 < changes.size() &&
           changes[last + 1].a - (changes[last].a + changes[last].aCount) <= 2 * kContext) {
      ++last;
    }
    // The min keeps the unsigned subtraction from wrapping when fewer than three lines precede the
    // change.
    const std::size_t aStart = changes[first].a - std::min(changes[first].a, kContext);
    const std::size_t bStart = changes[first].b - (changes[first].a - aStart);
    const std::size_t aEnd =
        std::min(a.size(), changes[last].a + changes[last].aCount + kContext);
    // Context is equally long on both sides, so the two lengths differ only by lines removed and
    // added. One line added to two gives 2 - 0 + 1 = 3, hence "-1,2 +1,3".
    const std::size_t bEnd = bStart + (aEnd - aStart) - [&] {
      std::size_t removed = 0;
      for (std::size_t k = first; k <= last; ++k) removed += changes[k].aCount;
      return removed;
    }() + [&] {
      std::size_t added = 0;
      for (std::size_t k = first; k <= last; ++k) added += changes[k].bCount;
      return added;
    }();
    out += "@@ -" + rangeText(aStart, aEnd - aStart) + " +" + rangeText(bStart, bEnd - bStart) +
           " @@\n";
    std::size_t i = aStart;
    for (std::size_t k = first; k <= last; ++k) {
      const jtqChange& change = changes[k];
      for (; i < change.a; ++i) appendLine(out, ' ', a[i]);
      for (std::size_t j = 0; j < change.aCount; ++j) appendLine(out, '-', a[change.a + j]);
      for (std::size_t j = 0; j < change.bCount; ++j) appendLine(out, '+', b[change.b + j]);
      // Steps over the removed lines, so the context that follows resumes behind them.
      i = change.a + change.aCount;
    }
    for (; i < aEnd; ++i) appendLine(out, ' ', a[i]);
    first = last + 1;
  }
  return out;
}
