#include "lsp/json_text.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Each byte that needs a look, at each place of strings that are one to
// three words long, so that it falls at the start, the middle and the end
// of a word and among the last few bytes that are looked at one by one.
TEST(JsonText, EachByteToLookAtIsWrittenAsDumpWritesItWhereverItFalls) {
  const std::vector<std::string> special = {"\"", "\\", std::string(1, '\0'), "\x1f", "\n",
                                            "\x7f", "\xC3\xA0", "\xFF"};
  for (const std::string& byte : special) {
    for (std::size_t size = 1; size <= 24; ++size) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string value(size, 'a');
        value.replace(at, 1, byte);
        std::string out = "kept";
        appendJsonString(out, value);
        ASSERT_EQ(out, "kept" + dumped(value)) << size << " " << at;
      }
    }
  }
}

// Two bytes side by side at each place of strings up to three words
// long: two that need a look, or one that does beside the byte after it in
// ASCII (as '#' after '"' and ']' after '\'), which the eight-bytes-at-a-time
// test may mark as well. Each is written as dump writes it, and the byte
// after one that needs a look is read for itself.
TEST(JsonText, BytesSideBySideAreEachWrittenAsDumpWritesThem) {
  const std::vector<std::string> pairs = {"\"\"", "\"#",  "\\]", "\\\\", "\"\\",
                                          "\x1f ",  "\n\x01", "\x7f\x80", "\xC3\xA0"};
  for (const std::string& pair : pairs) {
    for (std::size_t size = 2; size <= 24; ++size) {
      for (std::size_t at = 0; at + 1 < size; ++at) {
        std::string value(size, 'a');
        value.replace(at, 2, pair);
        std::string out;
        appendJsonString(out, value);
        ASSERT_EQ(out, dumped(value)) << size << " " << at;
        jtqJsonBytes printable = {'['};
        bool written;
        {
          jtqJsonWriter writer(printable);
          written = writer.printableString(value);
        }
        const bool allPrintable = std::all_of(value.begin(), value.end(), [](char c) {
          return c >= 0x20 && c <= 0x7E;
        });
        ASSERT_EQ(written, allPrintable) << size << " " << at;
        ASSERT_EQ(jsonTextOf(printable), written ? "[" + dumped(value) : "[") << size << " " << at;
      }
    }
  }
}

struct PrintableCase {
  const char* name;
  std::string value;
  bool printable;
};

// Printable ASCII is written as string() writes it; anything else is left
// to string(), with nothing written.
TEST(JsonText, PrintableStringsAreWrittenAndOthersLeftAlone) {
  const std::vector<PrintableCase> cases = {
      {"empty", "", true},
      {"words with quotes", "the entry \"13:18 Gym\" is never seen", true},
      {"backslashes", "C:\\plans\\day.jtq and more words", true},
      {"every printable byte", " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                               "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", true},
      {"a tab", "long words\tthen more", false},
      {"a control at the end", "eight by\x1b", false},
      {"DEL", "long words and \x7f", false},
      {"UTF-8", "P\xC3\xA0n", false},
      {"a byte past ASCII late", "a long line of words before it \xFF", false},
  };
  for (const PrintableCase& c : cases) {
    jtqJsonBytes out = {'['};
    bool printable;
    {
      jtqJsonWriter writer(out);
      printable = writer.printableString(c.value);
    }
    EXPECT_EQ(printable, c.printable) << c.name;
    EXPECT_EQ(jsonTextOf(out), c.printable ? "[" + dumped(c.value) : "[") << c.name;
  }
}

// A writer writes after what it is told to keep, and leaves the bytes
// with exactly what was written, however far it had to grow; a second
// writer over the same bytes, whose memory is stale text of the first,
// leaves just its own.
TEST(JsonText, AWriterKeepsWhatItIsToldAndGrowsAsItWrites) {
  const std::string header = "header, then stale text";
  jtqJsonBytes text(header.begin(), header.end());
  {
    jtqJsonWriter writer(text, 8);
    for (int i = 0; i < 1000; ++i) {
      writer.raw(i == 0 ? "[" : ",");
      writer.number(i - 500);
    }
    writer.raw(']');
  }
  nlohmann::json expected = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i) expected.push_back(i - 500);
  EXPECT_EQ(jsonTextOf(text), "header, " + dumped(expected));
  {
    jtqJsonWriter writer(text, 3);
    writer.raw(':');
    writer.string("short");
  }
  EXPECT_EQ(jsonTextOf(text), "hea:\"short\"");
}

}  // namespace
