/*
 * Checks the framing and parsing of messages in memory, through string streams. Frames are read in
 * sequence from one stream, so a read that stops early or late spoils the next. Parsing is held
 * against the library's own parse of the same text, and writing against exact bytes.
 */
#include "lsp/json_rpc.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct FrameCase {
  const char* name;
  std::string input;
  std::vector<jtqFrameRead> reads;  // in order, up to the end
  std::vector<std::string> bodies;  // of the reads that gave Message
};

TEST(JsonRpc, ReadsFramesAndGoesOnAfterABadHeader) {
  // The two huge lengths fail differently. Fourteen nines fit a long long, so the first piece is
  // asked for, three bytes come and the read gives End. Of the longer number, eighteen nines
  // already exceed (max - 9) / 10, so contentLength gives -1 at the next digit and the header is
  // bad.
  const std::vector<FrameCase> cases = {
      {"one message", "Content-Length: 2\r\n\r\n{}",
       {jtqFrameRead::Message, jtqFrameRead::End}, {"{}"}},
      {"two, with another field and bare LFs",
       "Content-Type: x\r\ncontent-length:3\r\n\r\n[1]Content-Length: 1\n\n5",
       {jtqFrameRead::Message, jtqFrameRead::Message, jtqFrameRead::End}, {"[1]", "5"}},
      {"no Content-Length, then a message",
       "Content-Type: x\r\n\r\nContent-Length: 2\r\n\r\nab",
       {jtqFrameRead::BadHeader, jtqFrameRead::Message, jtqFrameRead::End}, {"ab"}},
      {"a length that is no number", "Content-Length: 1x\r\n\r\n",
       {jtqFrameRead::BadHeader, jtqFrameRead::End}, {}},
      {"a body shorter than its length", "Content-Length: 10\r\n\r\nabc",
       {jtqFrameRead::End}, {}},
      {"a length larger than any input", "Content-Length: 99999999999999\r\n\r\nabc",
       {jtqFrameRead::End}, {}},
      {"a length past every integer", "Content-Length: 99999999999999999999999\r\n\r\n",
       {jtqFrameRead::BadHeader, jtqFrameRead::End}, {}},
      {"nothing", "", {jtqFrameRead::End}, {}},
      {"blank lines before and between messages",
       "\r\n\nContent-Length: 1\r\n\r\n5\r\n\r\nContent-Length: 1\r\n\r\n6",
       {jtqFrameRead::Message, jtqFrameRead::Message, jtqFrameRead::End}, {"5", "6"}},
      {"a doubled Content-Length: the last one counts",
       "Content-Length: 5\r\nContent-Length: 2\r\n\r\nab",
       {jtqFrameRead::Message, jtqFrameRead::End}, {"ab"}},
      {"a doubled Content-Length, the longer last",
       "Content-Length: 1\r\nContent-Length: 12\r\n\r\n[1,2,3,4,56]",
       {jtqFrameRead::Message, jtqFrameRead::End}, {"[1,2,3,4,56]"}},
      {"a header without CR whose length ends in a digit", "Content-Length: 12\n\n[1,2,3,4,56]",
       {jtqFrameRead::Message, jtqFrameRead::End}, {"[1,2,3,4,56]"}},
      {"a length with blanks after it and none before", "Content-Length:2\t \r\n\r\n{}",
       {jtqFrameRead::Message, jtqFrameRead::End}, {"{}"}},
      {"a body one byte short, then nothing", "Content-Length: 3\r\n\r\nab",
       {jtqFrameRead::End}, {}},
      {"an empty body", "Content-Length: 0\r\n\r\nContent-Length: 1\r\n\r\n7",
       {jtqFrameRead::Message, jtqFrameRead::Message, jtqFrameRead::End}, {"", "7"}},
  };
  for (const FrameCase& c : cases) {
    std::istringstream in(c.input);
    std::vector<std::string> bodies;
    // Shared by the reads of a case, so "[1]" followed by "5" also shows that readFrame clears it.
    std::string body;
    for (const jtqFrameRead expected : c.reads) {
      const jtqFrameRead read = readFrame(in, body);
      EXPECT_EQ(read, expected) << c.name;
      if (read == jtqFrameRead::Message) bodies.push_back(body);
    }
    EXPECT_EQ(bodies, c.bodies) << c.name;
  }
}

TEST(JsonRpc, ParsesAMessageAsTheParserDoes) {
  // Long enough to pass kSmall (4096), so the first "text" key reserves the body's size. In the
  // "small" body that is 20025 bytes for a value of 5, and half of it exceeds 5 + 4096, so
  // string() shrinks it.
  const std::string big(20000, 'w');
  const std::vector<std::string> bodies = {
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"a":[1,-2,3.5,true,null]}})",
      R"({"a":1,"a":{"b":2},"c":[[],{},[{"d":"e"}]]})",
      R"([{"text":"one"},{"text":"two","x":[{"text":3}]}])",
      R"({"text":7,"text":"à
"q"\"})",
      "{\"params\":{\"contentChanges\":[{\"text\":\"" + big + "\\n" + big +
          "\"},{\"text\":\"" + big + "\"}]},\"tail\":\"z\"}",
      "{\"text\":\"small\",\"pad\":\"" + big + "\"}",
      R"("just a string")",
      R"(12345678901234567890)",
      R"({"a":1} trailing)",
      R"({"a":)",
      R"({"a":1e999})",
      "",
      R"({"a":"\ud800"})",
  };
  for (const std::string& body : bodies) {
    // With exceptions off, a body that is no JSON gives a discarded value.
    const nlohmann::json expected = nlohmann::json::parse(body, nullptr, false);
    const nlohmann::json got = parseMessage(body);
    EXPECT_EQ(got.is_discarded(), expected.is_discarded()) << body.substr(0, 80);
    // Discarded values do not compare equal even to each other, so only the flag is compared for
    // them.
    if (!expected.is_discarded()) {
      EXPECT_EQ(got, expected) << body.substr(0, 80);
    }
  }
}

// The letter between "d" and "y" takes two bytes: 9 before the value, 4 in it and 2 after make 15,
// where counting characters would give 14.
TEST(JsonRpc, WritesTheLengthInBytes) {
  std::ostringstream out;
  writeFrame(out, {{"text", "d\xC3\xA0y"}});
  EXPECT_EQ(out.str(), "Content-Length: 15\r\n\r\n{\"text\":\"d\xC3\xA0y\"}");
}

// The single bad byte becomes the three of U+FFFD, so the length must be taken after the
// replacement: 9 + 4 + 2 = 15, not 13.
TEST(JsonRpc, ReplacesInvalidUtf8) {
  std::ostringstream out;
  writeFrame(out, {{"text", "a\xFF"}});
  EXPECT_EQ(out.str(), "Content-Length: 15\r\n\r\n{\"text\":\"a\xEF\xBF\xBD\"}");
}

}  // namespace
