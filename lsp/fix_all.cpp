/*
 * Turns the outcome of the fix rounds into one editor code action. The old and new texts are
 * compared from both ends to find the single span that differs, and that span becomes one
 * TextEdit, its ends converted to editor positions through the layout of the old text.
 */
#include "lsp/fix_all.h"

#include <algorithm>

#include "lsp/editor_range.h"
#include "lsp/text_layout.h"

const char kFixAllKind[] = "source.fixAll";

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Whether byte `at` of `text` is one that a span may begin or end before:
// the start of a character, and not the LF of a CR LF.
bool boundary(const std::string& text, std::size_t at) {
  // The ends of the text always qualify; returning here also keeps the reads of text[at] and
  // text[at - 1] in range.
  if (at == 0 || at >= text.size()) return true;
  if (continuationByte(text[at])) return false;
  return !(text[at] == '\n' && text[at - 1] == '\r');
}

}  // namespace

jtqChangedSpan changedSpan(const std::string& before, const std::string& after) {
  const std::size_t shorter = std::min(before.size(), after.size());
  // Both texts are tested, as the first differing byte may be an LF or a continuation byte in just
  // one. From "a\r\nb" to "a\r\r\nb" the scan stops at 2, between CR and LF of the old text, and
  // steps back to 1.
  std::size_t start = 0;
  while (start < shorter && before[start] == after[start]) ++start;
  while (start > 0 && !(boundary(before, start) && boundary(after, start))) --start;
  std::size_t tail = 0;  // bytes shared at the end, after `start` in both
  // Stopping at `start` keeps the shared tail off the shared head: for "aa" to "aaa" the head
  // takes 2 bytes, the tail none, giving {2, 2, 3}.
  while (tail < shorter - start &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  while (tail > 0 && !(boundary(before, before.size() - tail) &&
                       boundary(after, after.size() - tail))) {
    --tail;
  }
  return {start, before.size() - tail, after.size() - tail};
}

nlohmann::json fixAllActionOf(const std::string& uri, const std::string& text,
                              const jtqFixRounds& rounds) {
  if (!rounds.usable() || rounds.text == text) return nullptr;
  const jtqChangedSpan span = changedSpan(text, rounds.text);
  const jtqTextLayout layout(text);
  const nlohmann::json edit = {
      {"range", rangeJson(layout.positionOf(span.start), layout.positionOf(span.beforeEnd))},
      {"newText", rounds.text.substr(span.start, span.afterEnd - span.start)}};
  const std::size_t count = rounds.made.size();
  return {{"title", "Make every certain repair (" + std::to_string(count) +
                        (count == 1 ? " repair" : " repairs") + ", as jtq --fix does)"},
          {"kind", kFixAllKind},
          {"edit", {{"changes", {{uri, nlohmann::json::array({edit})}}}}}};
}
