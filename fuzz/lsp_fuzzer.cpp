// Coverage-guided fuzzing of the language server, `jtq --lsp`, on the
// texts an editor may hold and on messages it may send.
//
// Input format: the bytes before the first NUL byte are a script as the
// editor holds it, the bytes after it the editor's "standard.jtq" beside
// it (without a NUL, the shipped example's mode source). One session goes
// through the server, all of it at once: initialize, both documents
// opened, then what the input's length picks (its remainder by 4): a
// hover, a completion or a definition at the script's middle and at its
// end, or a code action at the middle, a change of the script to its
// reverse and a code action over all of it; then the mode source closed,
// the input itself as the body of one message (unless it is a JSON
// object, which could end the session or answer for one of its requests),
// and shutdown and exit. Each kind of request costs the server a check of
// the script (a hover a foreseen playback as well), so one kind a session
// keeps an execution to about a millisecond; the fuzzer, changing the
// script, moves the places and the kind alike.
//
// The session's messages are written once, as text, each document's text
// escaped once; the server's messages are read by the JSON library's SAX
// parser (fuzz/server_messages.cpp), which keeps only their "jsonrpc",
// "id" and "method" and builds nothing. The reading, the escaping and the
// places are the target's own work, not the server's: they are built
// without coverage instrumentation (the reading without the sanitizers as
// well), so that an execution's time and the fuzzer's feedback are the
// server's.
//
// What must hold: the server ends with status 0, every request gets
// exactly one answer, and every message it writes is framed JSON-RPC:
// one JSON object in UTF-8 with "jsonrpc": "2.0" and an integer id when it
// answers. Sanitizer reports and leaks end the run as well.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/server_messages.h"
#include "lsp/json_rpc.h"
#include "lsp/language_server.h"

// The target's own code, left out of the coverage that guides the fuzzer
// (the sanitizers still check it).
#define JTQ_FUZZ_OWN __attribute__((no_sanitize("coverage")))

namespace {

constexpr char kDefaultModeSource[] = "#modedef day\ncat align\n#modedef notes\ncat\n";

// The folder the documents claim to lie in; it need not exist. Nothing is
// written there: the server reads "standard.jtq" beside a script only
// when it is not open.
constexpr char kScriptUri[] = "file:///jtq-lsp-fuzz/fuzz.jtq";
constexpr char kModeSourceUri[] = "file:///jtq-lsp-fuzz/standard.jtq";

// The length of the well-formed UTF-8 sequence at the start of `text`
// (its first byte not ASCII), or 0 when there is none: no overlong form,
// no surrogate, nothing beyond U+10FFFF.
JTQ_FUZZ_OWN std::size_t utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) -> unsigned {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  };
  const auto inRange = [&](std::size_t i, unsigned low, unsigned high) {
    return byte(i) >= low && byte(i) <= high;
  };
  const unsigned lead = byte(0);
  if (lead >= 0xC2 && lead <= 0xDF) return inRange(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return inRange(1, low, high) && inRange(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return inRange(1, low, high) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// Appends `text` as a JSON string, each byte that is no part of
// well-formed UTF-8 replaced by U+FFFD, as an editor's JSON could not
// hold it either.
JTQ_FUZZ_OWN void appendQuoted(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = utf8Length(text.substr(i));
      if (length == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(text, i, length);
        i += length;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

struct jtqPlace {
  std::int64_t line = 0;
  std::int64_t character = 0;
};

// The editor's position of byte `at` of `text`: lines from 0 and
// characters counted as bytes, which is close enough to probe with.
JTQ_FUZZ_OWN jtqPlace placeOf(std::string_view text, std::size_t at) {
  jtqPlace place;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.character = 0;
    } else {
      ++place.character;
    }
  }
  return place;
}

JTQ_FUZZ_OWN std::string positionText(const jtqPlace& place) {
  return "{\"line\":" + std::to_string(place.line) +
         ",\"character\":" + std::to_string(place.character) + "}";
}

// The messages of one session, framed as a client frames them.
class jtqSession {
 public:
  JTQ_FUZZ_OWN void request(const char* method, const std::string& params) {
    frame("{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(++requests) + ",\"method\":\"" + method +
          "\",\"params\":" + params + "}");
  }
  JTQ_FUZZ_OWN void notify(const char* method, const std::string& params) {
    frame(std::string("{\"jsonrpc\":\"2.0\",\"method\":\"") + method + "\",\"params\":" + params + "}");
  }
  JTQ_FUZZ_OWN void frame(std::string_view body) {
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    text += body;
  }

  std::string text;
  std::int64_t requests = 0;
};

[[noreturn]] void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view script = input.substr(0, nul);
  const std::string_view modeSource =
      nul == std::string_view::npos ? std::string_view(kDefaultModeSource) : input.substr(nul + 1);
  const std::string scriptDocument = std::string("{\"uri\":\"") + kScriptUri + "\"}";
  const std::string modeSourceDocument = std::string("{\"uri\":\"") + kModeSourceUri + "\"}";
  const auto opened = [](const char* uri, std::string_view text) {
    std::string params = std::string("{\"textDocument\":{\"uri\":\"") + uri +
                         "\",\"languageId\":\"jtq\",\"version\":1,\"text\":";
    appendQuoted(params, text);
    return params + "}}";
  };

  jtqSession session;
  session.request("initialize", "{\"capabilities\":{}}");
  session.notify("initialized", "{}");
  session.notify("textDocument/didOpen", opened(kModeSourceUri, modeSource));
  session.notify("textDocument/didOpen", opened(kScriptUri, script));
  // The places asked about, and what is asked there: a kind of request
  // for each input, picked by its length.
  const jtqPlace middle = placeOf(script, script.size() / 2);
  const jtqPlace end = placeOf(script, script.size());
  const auto at = [&](const jtqPlace& place) {
    return "{\"textDocument\":" + scriptDocument + ",\"position\":" + positionText(place) + "}";
  };
  const auto codeAction = [&](const jtqPlace& start, const jtqPlace& last) {
    session.request("textDocument/codeAction",
                    "{\"textDocument\":" + scriptDocument + ",\"range\":{\"start\":" +
                        positionText(start) + ",\"end\":" + positionText(last) +
                        "},\"context\":{\"diagnostics\":[]}}");
  };
  const char* const kAsked[] = {"textDocument/hover", "textDocument/completion",
                                "textDocument/definition"};
  const std::size_t kind = input.size() % 4;
  if (kind < 3) {
    session.request(kAsked[kind], at(middle));
    session.request(kAsked[kind], at(end));
  } else {
    codeAction(middle, middle);
    std::string change = "{\"textDocument\":{\"uri\":\"" + std::string(kScriptUri) +
                         "\",\"version\":2},\"contentChanges\":[{\"text\":";
    appendQuoted(change, std::string(script.rbegin(), script.rend()));
    session.notify("textDocument/didChange", change + "}]}");
    codeAction(jtqPlace{}, jtqPlace{1 << 20, 0});
  }
  session.notify("textDocument/didClose", "{\"textDocument\":" + modeSourceDocument + "}");
  // The input as a message of its own, when the server cannot take it for
  // one of the session's: no JSON, or JSON that is no object. (The
  // server's JSON library skips a byte-order mark before the text.)
  const std::size_t bom = input.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  const std::size_t first = input.find_first_not_of(" \t\r\n", bom);
  if (first == std::string_view::npos || input[first] != '{' || !isJsonText(input)) {
    session.frame(input);
  }
  session.request("shutdown", "null");
  session.notify("exit", "null");

  std::istringstream in(session.text);
  std::ostringstream out;
  const int status = runLanguageServer(in, out);
  if (status != 0) {
    std::fprintf(stderr, "the server ended with status %d after shutdown and exit\n", status);
    std::abort();
  }

  // Every answer framed and JSON-RPC; one answer for each request.
  std::istringstream written(out.str());
  std::string body;
  std::vector<bool> answered(static_cast<std::size_t>(session.requests) + 1, false);
  for (;;) {
    const jtqFrameRead read = readFrame(written, body);
    if (read == jtqFrameRead::End) break;
    jtqMessageHead head;
    if (read != jtqFrameRead::Message || !readServerMessage(body, head)) {
      fail("the server wrote no JSON-RPC message", body);
    }
    if (head.notification) continue;
    if (head.id != jtqMessageHead::Id::Integer) continue;  // the answer to the input's own message
    const std::int64_t id = head.number;
    if (id < 1 || id > session.requests || answered[static_cast<std::size_t>(id)]) {
      fail("an answer to no request, or a second one", body);
    }
    answered[static_cast<std::size_t>(id)] = true;
  }
  for (std::int64_t id = 1; id <= session.requests; ++id) {
    if (!answered[static_cast<std::size_t>(id)]) {
      std::fprintf(stderr, "request %lld got no answer\n", static_cast<long long>(id));
      std::abort();
    }
  }
  return 0;
}
