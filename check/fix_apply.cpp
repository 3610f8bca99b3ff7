#include "check/fix_apply.h"

#include <algorithm>
#include <cstdint>

namespace {

// The byte offsets at which each line begins, line 1 first.
std::vector<std::size_t> lineStarts(const std::string& text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

struct jtqPlacedEdit {
  std::size_t offset;
  std::size_t length;
  std::string text;
  std::size_t finding;
};

// The byte range of `place` in the text, or false when the text does not
// hold it within one line.
bool rangeOf(const std::vector<std::size_t>& starts, const std::string& text,
             const jtqSourcePlace& place, std::size_t& offset, std::size_t& length) {
  if (place.line < 1 || place.column < 1 || place.length < 0) return false;
  const auto line = static_cast<std::size_t>(place.line);
  if (line > starts.size()) return false;
  const std::size_t lineEnd = line < starts.size() ? starts[line] - 1 : text.size();
  offset = starts[line - 1] + static_cast<std::size_t>(place.column - 1);
  length = static_cast<std::size_t>(place.length);
  return offset <= lineEnd && length <= lineEnd - offset;
}

bool overlaps(const jtqPlacedEdit& a, const jtqPlacedEdit& b) {
  // Two insertions at one point do not overlap; an insertion overlaps a
  // replacement that it lies in or touches, since which of the two texts
  // comes first is then not certain; two replacements overlap when they
  // share a byte.
  if (a.length == 0 && b.length == 0) return false;
  const std::size_t aEnd = a.offset + a.length;
  const std::size_t bEnd = b.offset + b.length;
  if (a.length == 0) return a.offset >= b.offset && a.offset <= bEnd;
  if (b.length == 0) return b.offset >= a.offset && b.offset <= aEnd;
  return a.offset < bEnd && b.offset < aEnd;
}

}  // namespace

jtqAppliedFixes applyFixes(const std::string& text, const std::vector<jtqCheckFinding>& findings,
                           const std::string& file) {
  jtqFindingList list;
  for (const jtqCheckFinding& finding : findings) list.push_back(finding);
  return applyFixes(text, list, file);
}

jtqAppliedFixes applyFixes(const std::string& text, const jtqFindingList& findings,
                           const std::string& file) {
  const std::vector<std::size_t> starts = lineStarts(text);
  jtqAppliedFixes result;
  std::vector<jtqPlacedEdit> edits;
  jtqCheckFinding finding;
  for (std::size_t f = 0; f < findings.size(); ++f) {
    findings.get(f, finding);
    const std::vector<jtqFixEdit>& fix = finding.fix;
    if (fix.empty()) continue;
    std::vector<jtqPlacedEdit> mine;
    bool fits = true;
    for (const jtqFixEdit& edit : fix) {
      std::size_t offset = 0;
      std::size_t length = 0;
      fits = fits && edit.place.file == file &&
             rangeOf(starts, text, edit.place, offset, length);
      if (!fits) break;
      mine.push_back({offset, length, edit.text, f});
    }
    for (std::size_t i = 0; fits && i < mine.size(); ++i) {
      for (const jtqPlacedEdit& other : edits) fits = fits && !overlaps(mine[i], other);
      for (std::size_t j = 0; j < i; ++j) fits = fits && !overlaps(mine[i], mine[j]);
    }
    if (!fits) continue;
    edits.insert(edits.end(), mine.begin(), mine.end());
    result.applied.push_back(f);
  }
  // From the end back; at one point, the later finding's edit first, so
  // that the earlier one's text ends up before it.
  std::sort(edits.begin(), edits.end(), [](const jtqPlacedEdit& a, const jtqPlacedEdit& b) {
    if (a.offset != b.offset) return a.offset > b.offset;
    return a.finding > b.finding;
  });
  result.text = text;
  for (const jtqPlacedEdit& edit : edits) result.text.replace(edit.offset, edit.length, edit.text);
  return result;
}
