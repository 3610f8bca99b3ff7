/*
 * Checks the nesting scan and the parameter readers against tables of accepted and refused input.
 * The nesting cases are raw strings, several of them not valid JSON, since the scan runs without a
 * parser. The number, position and range cases go through json::parse first, so they also depend
 * on which number type the parser picks. Refusals are expected as jtqBadParams, and a label or the
 * input text names the failing row.
 */
#include "lsp/request_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// Wraps `inside` in `depth` arrays: nested(2) gives "[[1]]".
std::string nested(int depth, const std::string& inside = "1") {
  return std::string(static_cast<std::size_t>(depth), '[') + inside +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(RequestParams, NestingIsCountedOutsideStrings) {
  struct Case {
    const char* label;
    std::string body;
    bool deeper;
  };
  // Rows sit on both sides of the limit of 64. An object around nested(63) makes exactly 64 and
  // passes; where a string closes properly inside an outer array, nested(64) after it makes 65 and
  // is refused. If the string's end were misjudged, those brackets would be skipped as text.
  const std::vector<Case> cases = {
      {"at the limit", nested(kMaxNesting), false},
      {"one past it", nested(kMaxNesting + 1), true},
      {"objects and arrays together", "{\"a\":" + nested(kMaxNesting - 1) + "}", false},
      {"objects past it", std::string(kMaxNesting + 1, '{'), true},
      {"brackets inside a string", "[\"" + std::string(200, '[') + "\"]", false},
      {"an escaped quote keeps the string open", "[\"\\\"" + std::string(200, '{') + "\"]", false},
      {"an escaped backslash closes it", "[\"\\\\\"" + nested(kMaxNesting) + "]", true},
      {"closed levels do not add up", nested(kMaxNesting) + nested(kMaxNesting), false},
      {"stray closers count nothing", std::string(100, ']') + nested(kMaxNesting), false},
      {"three backslashes escape the quote", "[\"\\\\\\\"" + std::string(200, '{') + "\"]", false},
      {"four do not", "[\"\\\\\\\\\"" + nested(kMaxNesting) + "]", true},
      {"strings one after another", "[\"a\",\"\\\"[\",\"\"," + nested(kMaxNesting) + "]", true},
      {"a long text, then too deep",
       "{\"text\":\"" + std::string(100000, 'x') + "\\\"{[\"," + nested(kMaxNesting) + "}", true},
      {"a string that never ends", "[\"" + std::string(300, '['), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nestsDeeperThan(c.body, kMaxNesting), c.deeper) << c.label;
  }
}

TEST(RequestParams, CountsAreNonNegativeIntegersInRange) {
  const std::vector<std::string> good = {"0", "7", "2147483647"};
  for (const std::string& text : good) {
    EXPECT_EQ(countOf(json::parse(text), "a line"), std::stoll(text)) << text;
  }
  // 2147483648 is one past the largest count, and 1.0 is refused although whole, because it parses
  // as a float.
  const std::vector<std::string> bad = {"-1",   "2147483648", "9223372036854775807",
                                        "1.5",  "1e300",      "1.0",
                                        "\"3\"", "null",       "true", "[1]"};
  for (const std::string& text : bad) {
    EXPECT_THROW(countOf(json::parse(text), "a line"), jtqBadParams) << text;
  }
}

TEST(RequestParams, PositionsAndRanges) {
  const jtqEditorPosition at = positionOf(json::parse(R"({"line": 3, "character": 4})"));
  EXPECT_EQ(at.line, 3);
  EXPECT_EQ(at.character, 4);
  for (const char* text : {R"({"line": 3})", R"({"character": 3})", "[3, 4]",
                           R"({"line": -1, "character": 0})", R"({"line": 0, "character": 0.5})"}) {
    EXPECT_THROW(positionOf(json::parse(text)), jtqBadParams) << text;
  }
  // An empty range is accepted, and a smaller end character is fine once the end is on a later
  // line.
  for (const char* text : {R"({"start": {"line": 1, "character": 2}, "end": {"line": 1, "character": 2}})",
                           R"({"start": {"line": 1, "character": 9}, "end": {"line": 2, "character": 0}})"}) {
    EXPECT_NO_THROW(checkRange(json::parse(text))) << text;
  }
  // The first two end before they start, on the same line and on an earlier one; the others lack
  // an end or are no object.
  for (const char* text : {R"({"start": {"line": 1, "character": 3}, "end": {"line": 1, "character": 2}})",
                           R"({"start": {"line": 2, "character": 0}, "end": {"line": 1, "character": 9}})",
                           R"({"start": {"line": 1, "character": 3}})", R"({"end": {"line": 1, "character": 3}})",
                           "[]", "null"}) {
    EXPECT_THROW(checkRange(json::parse(text)), jtqBadParams) << text;
  }
}

}  // namespace
