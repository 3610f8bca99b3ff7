#include "lsp/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "text/word_places.h"
#include "text/word_stream.h"

namespace {

struct PositionCase {
  const char* name;
  std::string text;
  std::size_t offset;
  std::int64_t line;
  std::int64_t character;
};

// Both ways between a byte offset and the editor's position.
TEST(TextLayout, PositionsCountEditorLinesAndUtf16Units) {
  const std::vector<PositionCase> cases = {
      {"start", "#cat a", 0, 0, 0},
      {"within the first line", "#cat a", 5, 0, 5},
      {"after a line feed", "ab\ncd", 4, 1, 1},
      {"after CR LF", "ab\r\ncd", 5, 1, 1},
      {"a lone CR ends a line", "ab\rcd", 3, 1, 0},
      {"a lone CR at the end ends a line", "ab\r", 3, 1, 0},
      {"two-byte character", "\xC3\xA0x", 2, 0, 1},
      {"three-byte character", "\xE2\x82\xAC" "x", 3, 0, 1},
      {"four-byte character is two units", "\xF0\x9F\x98\x80x", 4, 0, 2},
      {"two three-byte characters", "\xE2\x82\xAC\xEF\xBF\xBDx", 6, 0, 2},
      {"a three-byte character after a four-byte one", "\xF0\x9F\x98\x80\xE2\x82\xAC", 7, 0, 3},
      {"a line after three-byte characters", "\xE2\x82\xAC\xE2\x82\xAC\nx", 8, 1, 1},
      {"end of text", "ab\n", 3, 1, 0},
  };
  for (const PositionCase& c : cases) {
    const jtqTextLayout layout(c.text);
    const jtqEditorPosition position = layout.positionOf(c.offset);
    EXPECT_EQ(position.line, c.line) << c.name;
    EXPECT_EQ(position.character, c.character) << c.name;
    EXPECT_EQ(layout.offsetOf({c.line, c.character}), c.offset) << c.name;
  }
}

// Across the marks that count UTF-16 units: every offset of long lines
// mixing characters of each width, lines of every ending and marks that
// fall inside a character, against a count from the line's start.
TEST(TextLayout, PositionsAcrossManyMarksMatchACountFromTheLineStart) {
  const std::vector<std::string> pieces = {"ab", "\xC3\xA0", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                           "\n", "\r\n", "\r", " "};
  std::string text;
  for (std::size_t i = 0; text.size() < 20 * jtqTextLayout::kUnitStride; ++i) {
    // Mostly characters, now and then a line end: lines of some hundred bytes.
    const std::size_t k = (i * 7 + i / 5) % pieces.size();
    if (k >= 4 && k <= 6 && i % 23 != 0) continue;
    text += pieces[k];
  }
  const jtqTextLayout layout(text);
  std::int64_t line = 0;
  std::int64_t character = 0;
  for (std::size_t offset = 0; offset <= text.size(); ++offset) {
    const jtqEditorPosition position = layout.positionOf(offset);
    ASSERT_EQ(position.line, line) << offset;
    ASSERT_EQ(position.character, character) << offset;
    if (offset == text.size()) break;
    const unsigned char c = static_cast<unsigned char>(text[offset]);
    const bool ends = c == '\n' || (c == '\r' && (offset + 1 == text.size() || text[offset + 1] != '\n'));
    if (ends) {
      ++line;
      character = 0;
    } else {
      character += (c & 0xC0) == 0x80 ? 0 : (c & 0xF8) == 0xF0 ? 2 : 1;
    }
  }
}

TEST(TextLayout, PositionsPastALineOrTheTextAreClamped) {
  const std::string text = "ab\r\ncd";
  const jtqTextLayout layout(text);
  EXPECT_EQ(layout.offsetOf({0, 99}), 2u);  // before the CR
  EXPECT_EQ(layout.offsetOf({7, 0}), text.size());
  EXPECT_EQ(layout.offsetOf({-1, 0}), 0u);
  // Between the two units of a four-byte character: at its start.
  const std::string pairText = "\xF0\x9F\x98\x80x";
  const jtqTextLayout pair(pairText);
  EXPECT_EQ(pair.offsetOf({0, 1}), 0u);
}

// The check's places count line feeds only, and columns in bytes.
TEST(TextLayout, PlacesCountLineFeedsAndBytes) {
  const std::string text = "a\rb c\nd\xC3\xA0 e";
  const jtqTextLayout layout(text);
  EXPECT_EQ(layout.offsetOfPlace(1, 3), 2u);   // "b", past the lone CR
  EXPECT_EQ(layout.offsetOfPlace(2, 5), 10u);  // "e", past a two-byte character
  EXPECT_EQ(layout.offsetOfPlace(1, 99), 5u);  // clamped to the line's end
  EXPECT_EQ(layout.offsetOfPlace(9, 1), text.size());
}

// A place's range is the positions of its two ends, found straight from
// its line where the lines are the same both ways: every place of texts
// with each kind of line end and character, lengths that stay on the line,
// reach its end, pass it, and lines and columns past the text.
TEST(TextLayout, APlacesRangeIsThePositionsOfItsEnds) {
  const std::vector<std::string> texts = {
      "",
      "#cat a",
      "ab\ncd\n",
      "ab\r\ncd\r\n\r\nx",
      "ab\rcd\nef",
      "P\xC3\xA0n \xE2\x82\xAC\n\xF0\x9F\x98\x80 end",
      "\xC3\xA0\r\n\xC3\xA0\rb\n",
      std::string(3 * jtqTextLayout::kUnitStride, 'x') + "\xC3\xA0 y\nz",
  };
  for (const std::string& text : texts) {
    const jtqTextLayout layout(text);
    for (std::int64_t line = 0; line <= 5; ++line) {
      for (std::int64_t column = 0; column <= static_cast<std::int64_t>(text.size()) + 2; ++column) {
        for (const std::int64_t length : {-1, 0, 1, 2, 5, 400}) {
          const std::size_t begin = layout.offsetOfPlace(line, column);
          const jtqEditorPosition start = layout.positionOf(begin);
          const jtqEditorPosition end =
              layout.positionOf(begin + static_cast<std::size_t>(length > 0 ? length : 0));
          const jtqEditorRange range = layout.rangeOfPlace(line, column, length);
          ASSERT_EQ(range.start.line, start.line) << text << " " << line << ":" << column;
          ASSERT_EQ(range.start.character, start.character) << text << " " << line << ":" << column;
          ASSERT_EQ(range.end.line, end.line) << text << " " << line << ":" << column << "+" << length;
          ASSERT_EQ(range.end.character, end.character)
              << text << " " << line << ":" << column << "+" << length;
        }
      }
    }
  }
}

// A layout finds its lines as questions need them: every answer is the
// same whether it is the first question, one after others in any order, or
// one after the whole text was read.
TEST(TextLayout, AnswersDoNotDependOnWhatWasAskedBefore) {
  const std::vector<std::string> texts = {
      "", "ab", "ab\n", "\n\n\n", "#cat a\n  #cat 08:00 x #cend\n#aend", "a\r\nb\r\n\r\nc",
      "a\rb\nc", "\xC3\xA0\n\xF0\x9F\x98\x80x\ny",
  };
  for (const std::string& text : texts) {
    // Every question, as one function of a layout, in order.
    std::vector<std::function<std::string(const jtqTextLayout&)>> questions;
    const auto lines = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n')) + 3;
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
      questions.push_back([offset](const jtqTextLayout& layout) {
        const jtqEditorPosition p = layout.positionOf(offset);
        return std::to_string(p.line) + ":" + std::to_string(p.character);
      });
    }
    for (std::int64_t line = -1; line <= lines; ++line) {
      for (std::int64_t column = 0; column <= 4; ++column) {
        questions.push_back([line, column](const jtqTextLayout& layout) {
          const jtqEditorRange r = layout.rangeOfPlace(line, column, 2);
          return std::to_string(layout.offsetOf({line, column})) + " " +
                 std::to_string(layout.offsetOfPlace(line, column)) + " " +
                 std::to_string(r.start.line) + ":" + std::to_string(r.start.character) + "-" +
                 std::to_string(r.end.line) + ":" + std::to_string(r.end.character);
        });
      }
    }
    const jtqTextLayout whole(text);
    whole.positionOf(text.size());
    const jtqTextLayout backwards(text);
    // One whose lines were all found first, as one shared by threads is.
    const jtqTextLayout found(text);
    found.findEveryLine();
    for (std::size_t i = questions.size(); i-- > 0;) {
      const std::string expected = questions[i](whole);
      EXPECT_EQ(questions[i](jtqTextLayout(text)), expected) << "first question " << i << " of " << text;
      EXPECT_EQ(questions[i](backwards), expected) << "question " << i << " of " << text;
      EXPECT_EQ(questions[i](found), expected) << "question " << i << " of " << text << ", every line found";
    }
  }
}

TEST(TextLayout, WordsAreTheLoadsWords) {
  const std::string text = " #cat\tA\x0b" "b\x0c\r\nc";
  const std::vector<jtqTextWord> words = jtqTextLayout(text).words();
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(text.substr(words[0].offset, words[0].length), "#cat");
  EXPECT_EQ(text.substr(words[1].offset, words[1].length), "A");
  EXPECT_EQ(text.substr(words[2].offset, words[2].length), "b");
  EXPECT_EQ(text.substr(words[3].offset, words[3].length), "c");
  EXPECT_EQ(jtqTextLayout::wordAt(words, 0), -1);
  EXPECT_EQ(jtqTextLayout::wordAt(words, 1), 0);
  EXPECT_EQ(jtqTextLayout::wordAt(words, 5), 0);   // just after "#cat"
  EXPECT_EQ(jtqTextLayout::wordAt(words, 6), 1);
  EXPECT_EQ(jtqTextLayout::wordAt(words, text.size()), 3);
}

}  // namespace

namespace {

// The load's word stream, the check's word places and the editor's layout
// find the same words in the same text: one rule of what a word is.
TEST(TextLayout, FindsTheWordsThatTheLoadAndTheCheckFind) {
  // Past one read of the word stream, so that a word runs across two.
  const std::string longText = std::string(65535, ' ') + "ab cd" + std::string(70000, 'x') + "\n";
  const std::vector<std::string> texts = {
      "",
      " \t\n\v\f\r",
      "#mode standard day",
      "\n\n  a\tb\r\nc\vd\fe  ",
      std::string("nul\0in a word", 13),
      "\xC3\xA0x \xFF\x80 last",
      longText,
  };
  jtqTempDir dir;
  for (std::size_t t = 0; t < texts.size(); ++t) {
    const std::string& text = texts[t];
    const std::string path = dir.write("text", text);
    std::vector<std::string> streamed;
    jtqWordStream stream;
    ASSERT_TRUE(stream.open(jtqTextSource::file(path)));
    for (std::string word; stream.next(word);) streamed.push_back(word);
    stream.close();
    ASSERT_TRUE(stream.open(jtqTextSource::file(path)));
    EXPECT_EQ(stream.skipWords(1 << 30), static_cast<std::int64_t>(streamed.size())) << "text " << t;

    const jtqTextLayout layout(text);
    const std::vector<jtqTextWord> words = layout.words();
    std::vector<std::string> laidOut;
    std::vector<std::int64_t> indexes;
    for (const jtqTextWord& word : words) {
      indexes.push_back(static_cast<std::int64_t>(laidOut.size()));
      laidOut.push_back(text.substr(word.offset, word.length));
    }
    EXPECT_EQ(laidOut, streamed) << "text " << t;

    const std::vector<jtqWordPlace> places = findWordPlaces(jtqTextSource::file(path), indexes);
    ASSERT_EQ(places.size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::size_t offset = layout.offsetOfPlace(places[i].line, places[i].column);
      EXPECT_EQ(offset, words[i].offset) << "text " << t << ", word " << i;
      EXPECT_EQ(places[i].length, static_cast<std::int64_t>(words[i].length)) << "text " << t;
    }
  }
}

}  // namespace
