/*
 * Checks the changed span on small before and after pairs, then the code action built from it,
 * including the inputs that must give no action. The rounds helper builds the repair outcome by
 * hand, so no check or fix is run here.
 */
#include "lsp/fix_all.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

// The span that one edit must replace, and nothing more: whole characters
// and whole CR LF line ends at both of its ends.
TEST(FixAllTest, TheChangedSpanIsTheLeastThatOneEditReplaces) {
  // The expected span lists start, beforeEnd, afterEnd. For the plain insertion, {6, 6, 12} is an
  // empty range at byte 6 of the old text, filled by bytes 6 to 12 of the new one, " #cend".
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    jtqChangedSpan span;
  } cases[] = {
      {"the same text", "#cat a #cend\n", "#cat a #cend\n", {13, 13, 13}},
      {"an insertion", "#cat a\n#aend\n", "#cat a #cend\n#aend\n", {6, 6, 12}},
      {"a letter added", "#cat a #cnd\n", "#cat a #cend\n", {9, 9, 10}},
      {"a letter changed", "#cat a #cxnd\n", "#cat a #cend\n", {9, 10, 10}},
      {"repairs far apart make one span", "a#cend b\nc#cend\n", "a #cend b\nc #cend\n",
       {1, 10, 12}},
      {"a removal at the start", "\xEF\xBB\xBF#mode", "#mode", {0, 3, 0}},
      // "\xC3\xA0" and "\xC3\xA8" share their first byte: the span begins at
      // the character.
      {"a character changed for one that shares its first byte", "x\xC3\xA0y", "x\xC3\xA8y",
       {1, 3, 3}},
      {"an insertion before a CR LF's LF", "a\r\nb", "a\r\r\nb", {1, 1, 2}},
      {"an insertion after a CR LF's CR", "a\r\nb", "a\r\n\nb", {3, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const jtqChangedSpan span = changedSpan(c.before, c.after);
    EXPECT_EQ(span.start, c.span.start);
    EXPECT_EQ(span.beforeEnd, c.span.beforeEnd);
    EXPECT_EQ(span.afterEnd, c.span.afterEnd);
    // Holds whatever the expected numbers are: putting the new bytes into the span must rebuild
    // the whole new text, so a wrong entry in the table cannot hide a lossy span.
    EXPECT_EQ(c.before.substr(0, span.start) + c.after.substr(span.start, span.afterEnd - span.start) +
                  c.before.substr(span.beforeEnd),
              c.after);
  }
}

// `made` gets one repair whatever the text, so a null action in the test below cannot come from an
// empty list of repairs.
jtqFixRounds rounds(std::string text, bool refused, bool settled = true) {
  jtqFixRounds r;
  r.text = std::move(text);
  r.report.refused = refused;
  r.settled = settled;
  r.made.push_back({{"s.jtq", 1, 1, 0}, "m", "glued-keyword"});
  return r;
}

TEST(FixAllTest, OneEditInTheEditorsUnitsOrNone) {
  const std::string text = "#cat P\xC3\xA0n a#cend\n";
  const json action = fixAllActionOf("file:///w/s.jtq", text, rounds("#cat P\xC3\xA0n a #cend\n", false));
  ASSERT_TRUE(action.is_object());
  EXPECT_EQ(action["kind"], "source.fixAll");
  const json& edits = action["edit"]["changes"]["file:///w/s.jtq"];
  ASSERT_EQ(edits.size(), 1u);
  // The "\xC3\xA0" before it is one UTF-16 unit: the point, at byte 11,
  // is at 10.
  EXPECT_EQ(edits[0]["range"], json::parse(R"({"start":{"line":0,"character":10},)"
                                           R"("end":{"line":0,"character":10}})"));
  // Only the missing space is sent; start and end of the range are equal, so nothing is deleted.
  EXPECT_EQ(edits[0]["newText"], " ");

  // One cause at a time: first an unchanged text, then a changed text that is refused, then a
  // changed one whose rounds did not settle.
  EXPECT_TRUE(fixAllActionOf("file:///w/s.jtq", text, rounds(text, false)).is_null());
  EXPECT_TRUE(fixAllActionOf("file:///w/s.jtq", text, rounds(text + " ", true)).is_null());
  EXPECT_TRUE(fixAllActionOf("file:///w/s.jtq", text, rounds(text + " ", false, false)).is_null());
}

}  // namespace
