/*
 * Checks the three ways to ask for word places: findWordPlaces, which returns a list in the order
 * asked, visitWordPlaces, which calls back in the order of the words, and visitWordPlacesInOrder,
 * which draws its asks from an object. Small helpers turn the answers into strings, so that each
 * table row states its whole expected result. The rows run on a file and on the same text in
 * memory, because a file arrives in pieces while memory arrives whole, and the places must not
 * depend on that.
 */
#include "text/word_places.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

std::string placesIn(const jtqTextSource& source, const std::vector<std::int64_t>& indexes) {
  std::string text;
  for (const jtqWordPlace& place : findWordPlaces(source, indexes)) {
    if (!text.empty()) text += ' ';
    // A word the text does not hold keeps its default place, whose line is 0, and shows as "-", so
    // the string still has one entry for each index asked.
    text += place.found() ? std::to_string(place.line) + ":" + std::to_string(place.column) : "-";
  }
  return text;
}

// The places in a file of `content`; the same text in memory must give the
// same places, or the editor's diagnostics would stand elsewhere than the
// check's.
std::string placesOf(const std::string& content, const std::vector<std::int64_t>& indexes) {
  jtqTempDir dir;
  const std::string file = dir.write("words.txt", content);
  const std::string fromFile = placesIn(jtqTextSource::file(file), indexes);
  EXPECT_EQ(placesIn(jtqTextSource::memory(content), indexes), fromFile);
  return fromFile;
}

// `count` words "w", one blank after each.
std::string words(std::size_t count) {
  // Word i begins at column 2i + 1, so word 2999 stands at 5999. Asking only three indexes up to
  // 2999 makes 3001 words to count, above the limit of 4 * 3 + 1024 = 1036, so that row takes the
  // sorting branch of inWordOrder instead of the counting one.
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "w ";
  return text;
}

TEST(WordPlacesTest, LinesAndColumnsOfWords) {
  // Rows built on this size put a word across two pieces of a file: after 65534 blanks, "ab" ends
  // the first piece and "cd" begins the second, yet the word stays at column 65535 and "e" follows
  // at 65540.
  const std::string block(1 << 16, 'x');  // the size of one read
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::int64_t> indexes;
    const char* places;
  } cases[] = {
      {"words on two lines", "#mode standard day\n#cat a #cend\n", {0, 2, 3, 5}, "1:1 1:16 2:1 2:8"},
      {"asked out of order, one twice", "a b c\nd", {3, 0, 3}, "2:1 1:1 2:1"},
      {"a tab is one byte", "\ta\t\tb", {0, 1}, "1:2 1:5"},
      {"CR LF line ends", "a\r\n  b\r\nc", {1, 2}, "2:3 3:1"},
      {"a lone CR ends no line", "a\rb", {1}, "1:3"},
      {"the last word has no line end", "a\nlast", {1}, "2:1"},
      {"other separators", "a\vb\fc", {1, 2}, "1:3 1:5"},
      {"past the last word", "a b", {2, -1}, "- -"},
      {"a word that straddles the read", std::string((1 << 16) - 2, ' ') + "abcd e", {0, 1},
       "1:65535 1:65540"},
      {"a word longer than a read", block + block + " tail\n z", {0, 1, 2}, "1:1 1:131074 2:2"},
      {"many lines before", std::string(70000, '\n') + "w", {0}, "70001:1"},
      {"a byte-order mark: no word, but its columns", "\xEF\xBB\xBF#mode a\nb", {0, 1, 2},
       "1:4 1:10 2:1"},
      {"a byte-order mark before a line end", "\xEF\xBB\xBF\n#mode", {0}, "2:1"},
      {"a few words asked among many, out of order", words(3000), {2999, 1, 2999},
       "1:5999 1:3 1:5999"},
      {"indexes below any word", "a b", {-7, -8, 0, 1, -1}, "- - 1:1 1:3 -"},
      {"a byte-order mark later is in its word", "a \xEF\xBB\xBF" "b c", {1, 2}, "1:3 1:8"},
  };
  for (const Case& c : cases) EXPECT_EQ(placesOf(c.content, c.indexes), c.places) << c.what;
}

// Each place as it is given: "slot@line:column+length", in the order given.
std::string visitsOf(const jtqTextSource& source, const std::vector<std::int64_t>& indexes) {
  std::string text;
  visitWordPlaces(source, indexes, [&](std::size_t slot, const jtqWordPlace& place) {
    if (!text.empty()) text += ' ';
    text += std::to_string(slot) + "@" + std::to_string(place.line) + ":" +
            std::to_string(place.column) + "+" + std::to_string(place.length);
  });
  return text;
}

TEST(WordPlacesTest, EachPlaceIsGivenOnceItsWordEndsInTheOrderOfTheWords) {
  // A word that fills a piece exactly is not known to have ended until the next piece begins with
  // a blank; only then is its place given, with length 65536.
  const std::string block(1 << 16, 'x');  // the size of one read
  struct Case {
    const char* what;
    std::string content;
    // In the first row slots 0 and 2 both ask for word 3, so they are answered last and in slot
    // order; -1 is skipped before the pass and 7 is never reached.
    std::vector<std::int64_t> indexes;
    const char* visits;
  } cases[] = {
      {"by word, then by slot; none for words not there", "a bb c\ndd", {3, 0, 3, 7, -1, 1},
       "1@1:1+1 5@1:3+2 0@2:1+2 2@2:1+2"},
      {"a word that straddles the read, whole", std::string((1 << 16) - 2, ' ') + "abcd e", {1, 0},
       "1@1:65535+4 0@1:65540+1"},
      {"the last word, ended by the end of the text", "a " + block + block, {1, 0},
       "1@1:1+1 0@1:3+131072"},
      {"a word that ends where a read ends", block + " z", {1, 0}, "1@1:1+65536 0@1:65538+1"},
      {"after words crossed, one of them straddling the read",
       std::string((1 << 16) - 2, ' ') + "abcd e\n f", {2}, "0@2:2+1"},
      {"after lines crossed", "a\nb\n\nc d\ne", {4, 3}, "1@4:3+1 0@5:1+1"},
      {"nothing asked that the text holds", "a b", {2, -1}, ""},
  };
  jtqTempDir dir;
  for (const Case& c : cases) {
    // Each row overwrites the same file. That works because every visit opens it with a reader of
    // its own; one reader kept across rows would pair its opens and refuse the changed file.
    const std::string file = dir.write("words.txt", c.content);
    EXPECT_EQ(visitsOf(jtqTextSource::file(file), c.indexes), c.visits) << c.what;
    EXPECT_EQ(visitsOf(jtqTextSource::memory(c.content), c.indexes), c.visits) << c.what;
  }
  EXPECT_EQ(visitsOf(jtqTextSource::file("no such file.txt"), {0}), "");
}

// Words asked in order from a list, each answer kept as
// "index@line:column+length".
class jtqListAsked final : public jtqWordsAsked {
 public:
  // The list must not descend, since the pass never goes back to an earlier word.
  explicit jtqListAsked(std::vector<std::int64_t> indexes) : indexes(std::move(indexes)) {}
  // The -1 after the last ask is what ends the pass.
  std::int64_t next() const override { return k < indexes.size() ? indexes[k] : -1; }
  void answer(const jtqWordPlace& place) override {
    if (!answers.empty()) answers += ' ';
    // Moving k on here is essential: the pass repeats answer() while next() still names the
    // current word, so an ask that stayed put would loop forever.
    answers += std::to_string(indexes[k++]) + "@" + std::to_string(place.line) + ":" +
               std::to_string(place.column) + "+" + std::to_string(place.length);
  }
  std::string answers;

 private:
  std::vector<std::int64_t> indexes;
  std::size_t k = 0;
};

// An ask the text cannot meet blocks those after it: with "a b" and {1, 2, 5}, word 1 is answered,
// then the text ends while word 2 is still awaited.
TEST(WordPlacesTest, WordsAskedInOrderAreAnsweredInOrderUpToTheLastWordTheTextHolds) {
  const std::string block(1 << 16, 'x');  // the size of one read
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::int64_t> indexes;
    const char* answers;
  } cases[] = {
      {"one word asked twice, its neighbour once", "a bb c\ndd", {1, 1, 2, 3},
       "1@1:3+2 1@1:3+2 2@1:6+1 3@2:1+2"},
      {"the first word and the last", "a b c d", {0, 3}, "0@1:1+1 3@1:7+1"},
      {"past the last word: no answer, nor for any after it", "a b", {1, 2, 5}, "1@1:3+1"},
      {"nothing asked", "a b", {}, ""},
      {"a word that straddles the read, whole", std::string((1 << 16) - 2, ' ') + "abcd e", {0, 1},
       "0@1:65535+4 1@1:65540+1"},
      {"the last word, ended by the end of the text", "a " + block + block, {0, 1},
       "0@1:1+1 1@1:3+131072"},
      {"after words crossed, one of them straddling the read",
       std::string((1 << 16) - 2, ' ') + "abcd e\n f", {2}, "2@2:2+1"},
      {"after lines crossed, a CR LF among them", "a\r\nb\n\nc d\ne", {3, 4}, "3@4:3+1 4@5:1+1"},
      {"a byte-order mark: no word, but its columns", "\xEF\xBB\xBF#mode a\nb", {0, 2},
       "0@1:4+5 2@2:1+1"},
  };
  jtqTempDir dir;
  for (const Case& c : cases) {
    const std::string file = dir.write("words.txt", c.content);
    // An asker is used up by its pass, so each source gets a fresh one.
    jtqListAsked fromFile(c.indexes);
    visitWordPlacesInOrder(jtqTextSource::file(file), fromFile);
    EXPECT_EQ(fromFile.answers, c.answers) << c.what;
    jtqListAsked fromMemory(c.indexes);
    visitWordPlacesInOrder(jtqTextSource::memory(c.content), fromMemory);
    EXPECT_EQ(fromMemory.answers, c.answers) << c.what;
  }
  jtqListAsked unread({0});
  visitWordPlacesInOrder(jtqTextSource::file("no such file.txt"), unread);
  EXPECT_EQ(unread.answers, "");
}

TEST(WordPlacesTest, FileThatCannotBeReadGivesNoPlace) {
  const std::vector<jtqWordPlace> places =
      findWordPlaces(jtqTextSource::file("no such file.txt"), {0});
  // The list keeps one entry for each index even when nothing was read; the size is asserted
  // because the next line indexes into it.
  ASSERT_EQ(places.size(), 1u);
  EXPECT_FALSE(places[0].found());
  EXPECT_EQ(placesIn(jtqTextSource(), {0}), "-");
}

}  // namespace
