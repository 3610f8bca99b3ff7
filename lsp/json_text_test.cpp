/*
 * Compares the direct JSON text writers with nlohmann's dump on the same values, so that a frame
 * built from text pieces matches one built from a json tree.
 */
#include "lsp/json_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The arguments must stay those of writeFrame's dump, or the comparison proves nothing about the
// frames sent.
std::string dumped(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Byte for byte what dump writes, for every kind of character a finding's
// text or a URI may hold.
TEST(JsonText, StringsAreWrittenAsDumpWritesThem) {
  // Holds the bytes 1 to 0x7F; NUL has a case of its own below, built with an explicit length
  // because a plain literal would end there.
  std::string everyByte;
  for (int c = 1; c < 0x80; ++c) everyByte += static_cast<char>(c);
  const std::vector<std::string> cases = {
      "",
      "plain words",
      "the entry \"Walk\" at C:\\plans\\s.jtq",
      std::string("a nul \0 byte", 12),
      everyByte,
      "\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80",  // valid UTF-8
      "bad \xC3 and \xFF and \xE2\x82 cut",       // invalid UTF-8, replaced
      "file:///w/s%20p.jtq",
  };
  for (const std::string& c : cases) {
    std::string out;
    appendJsonString(out, c);
    EXPECT_EQ(out, dumped(c)) << c;
  }
}

TEST(JsonText, NumbersAreWrittenAsDumpWritesThem) {
  // The smallest value has no positive counterpart in 64 bits, so writing it by negation would
  // overflow.
  for (const std::int64_t n : {std::int64_t{0}, std::int64_t{7}, std::int64_t{-12},
                               std::numeric_limits<std::int64_t>::max(),
                               std::numeric_limits<std::int64_t>::min()}) {
    std::string out;
    appendJsonNumber(out, n);
    EXPECT_EQ(out, dumped(n));
  }
}

}  // namespace
