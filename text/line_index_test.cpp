/*
 * Checks the line index under both ways of counting lines. One helper compares each offset with a
 * plain scan from the start, and the other tests cover the bytes of lines, clamping, text added in
 * pieces, and text loaded from a source. Texts mixing CR, LF and CR LF matter most, since a CR can
 * be understood only once the next byte or the end of the text is known.
 */
#include "text/line_index.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using Ends = jtqLineIndex::Ends;

// Every offset of a text, placed by the index, against a count from its
// start.
void expectEveryOffsetPlaced(const std::string& text, Ends ends, const char* what) {
  const jtqLineIndex index(text, ends);
  std::int64_t line = 1;
  std::size_t start = 0;
  // The offset just past the last byte is included, as it too has a place.
  for (std::size_t offset = 0; offset <= text.size(); ++offset) {
    const jtqLinePlace place = index.placeOf(offset);
    EXPECT_EQ(place.line, line) << what << " at " << offset;
    EXPECT_EQ(place.column, static_cast<std::int64_t>(offset - start) + 1) << what << " at " << offset;
    if (offset == text.size()) break;
    const char c = text[offset];
    const bool lineFeed = c == '\n';
    // A CR before a line feed is not counted here, or CR LF would end two lines.
    const bool loneCr = ends == Ends::AnyEnd && c == '\r' &&
                        (offset + 1 == text.size() || text[offset + 1] != '\n');
    // The line advances only after the offset has been checked, because a line end belongs to the
    // line it ends.
    if (lineFeed || loneCr) {
      ++line;
      start = offset + 1;
    }
  }
  EXPECT_EQ(index.lineCount(), line) << what;
}

TEST(LineIndexTest, EveryOffsetHasTheLineAndColumnOfACountFromTheStart) {
  // In "\r\n\r\r\n" the middle CR stands alone, so the text has three lines by line feeds but four
  // as an editor counts.
  const char* const texts[] = {
      "", "a", "\n", "one\ntwo\nthree", "one\ntwo\n", "\n\n\n", "a\r\nb\r\n", "a\rb\rc",
      "\r", "a\r", "\r\n\r\r\n", "\tx\x01\xC3\xA0\ny",
  };
  for (const char* text : texts) {
    expectEveryOffsetPlaced(text, Ends::LineFeeds, text);
    expectEveryOffsetPlaced(text, Ends::AnyEnd, text);
  }
}

TEST(LineIndexTest, TheBytesOfEachLineWithoutItsEnd) {
  struct Case {
    const char* what;
    std::string text;
    Ends ends;
    std::vector<std::string> lines;
  } cases[] = {
      {"line feeds", "one\ntwo\nthree", Ends::LineFeeds, {"one", "two", "three"}},
      {"an empty last line", "one\n", Ends::LineFeeds, {"one", ""}},
      {"CR LF, the CR in the line end", "a\r\nb\r\n", Ends::LineFeeds, {"a", "b", ""}},
      {"a lone CR stays in its line", "a\rb\nc\r", Ends::LineFeeds, {"a\rb", "c\r"}},
      {"an editor's lone CR ends a line", "a\rb\nc\r", Ends::AnyEnd, {"a", "b", "c", ""}},
      {"an editor's CR LF is one end", "a\r\n\rb", Ends::AnyEnd, {"a", "", "b"}},
      {"no text: one empty line", "", Ends::LineFeeds, {""}},
  };
  for (const Case& c : cases) {
    const jtqLineIndex index(c.text, c.ends);
    // A wrong count stops the test here, since lineStart clamps a line number that is too high and
    // the comparisons below would then look at the wrong line.
    ASSERT_EQ(index.lineCount(), static_cast<std::int64_t>(c.lines.size())) << c.what;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const auto line = static_cast<std::int64_t>(i + 1);
      const std::size_t start = index.lineStart(line);
      EXPECT_EQ(c.text.substr(start, index.lineEnd(line) - start), c.lines[i])
          << c.what << ", line " << line;
    }
  }
}

TEST(LineIndexTest, OffsetsAndLinesOutsideTheTextAreClamped) {
  const jtqLineIndex index(std::string("ab\ncd"));
  EXPECT_EQ(index.placeOf(99).line, 2);
  EXPECT_EQ(index.placeOf(99).column, 3);
  EXPECT_EQ(index.lineStart(0), 0u);
  EXPECT_EQ(index.lineStart(9), 3u);
  EXPECT_EQ(index.offsetOf(1, 9), 2u);  // the end of line 1, before its line feed
  EXPECT_EQ(index.offsetOf(2, 2), 4u);
  // A column below 1 gives the start of the line.
  EXPECT_EQ(index.offsetOf(2, 0), 3u);
}

TEST(LineIndexTest, PiecesGiveTheIndexOfTheWholeText) {
  // A CR LF and a lone CR cut between two pieces.
  const std::string text = "a\r\nbc\rd\r";
  // The cuts at 0 and at the full size make one piece empty. The cut at 2 parts the CR from its
  // LF, and the cut at 6 leaves a lone CR whose line can be ended only when the second piece
  // arrives.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    for (const Ends ends : {Ends::LineFeeds, Ends::AnyEnd}) {
      jtqLineIndex pieces(ends);
      pieces.add(text.data(), cut);
      pieces.add(text.data() + cut, text.size() - cut);
      // The text ends in a CR, which ends a line under AnyEnd only when finish is called.
      pieces.finish();
      const jtqLineIndex whole(text, ends);
      ASSERT_EQ(pieces.lineCount(), whole.lineCount()) << "cut at " << cut;
      for (std::int64_t line = 1; line <= whole.lineCount(); ++line) {
        EXPECT_EQ(pieces.lineStart(line), whole.lineStart(line)) << "cut at " << cut;
        EXPECT_EQ(pieces.lineEnd(line), whole.lineEnd(line)) << "cut at " << cut;
      }
    }
  }
}

TEST(LineIndexTest, OfAFileAsItIsStoredOrOfATextInMemory) {
  jtqTempDir dir;
  const std::string path = dir.write("s.jtq", "one\r\ntwo\nthree");
  bool readable = false;
  const jtqLineIndex file = jtqLineIndex::ofSource(jtqTextSource::file(path),
                                                   Ends::LineFeeds, &readable);
  EXPECT_TRUE(readable);
  EXPECT_EQ(file.size(), 14u);
  EXPECT_EQ(file.lineCount(), 3);
  EXPECT_EQ(file.lineStart(3), 9u);
  EXPECT_EQ(file.lineEnd(1), 3u);

  const jtqLineIndex memory =
      jtqLineIndex::ofSource(jtqTextSource::memory("a\nb"), Ends::LineFeeds, &readable);
  EXPECT_TRUE(readable);
  EXPECT_EQ(memory.placeOf(2).line, 2);

  const jtqLineIndex missing = jtqLineIndex::ofSource(
      jtqTextSource::file(dir.pathOf("none.jtq")), Ends::LineFeeds, &readable);
  // The flag was true from the read before, so this shows that a failed read sets it too.
  EXPECT_FALSE(readable);
  EXPECT_EQ(missing.lineCount(), 1);
  EXPECT_EQ(missing.size(), 0u);
}

}  // namespace
