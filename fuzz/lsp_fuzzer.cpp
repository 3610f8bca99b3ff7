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
// escaped once; the server's messages are read as JSON events, keeping
// only their "jsonrpc", "id" and "method".
//
// What must hold: the server ends with status 0, every request gets
// exactly one answer, and every message it writes is framed JSON-RPC.
// Sanitizer reports and leaks end the run as well.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/json_rpc.h"
#include "lsp/language_server.h"

namespace {

using nlohmann::json;

constexpr char kDefaultModeSource[] = "#modedef day\ncat align\n#modedef notes\ncat\n";

// The folder the documents claim to lie in; it need not exist. Nothing is
// written there: the server reads "standard.jtq" beside a script only
// when it is not open.
constexpr char kScriptUri[] = "file:///jtq-lsp-fuzz/fuzz.jtq";
constexpr char kModeSourceUri[] = "file:///jtq-lsp-fuzz/standard.jtq";

struct jtqPlace {
  std::int64_t line = 0;
  std::int64_t character = 0;
};

// The editor's position of byte `at` of `text`: lines from 0 and
// characters counted as bytes, which is close enough to probe with.
jtqPlace placeOf(const std::string& text, std::size_t at) {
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

std::string positionText(const jtqPlace& place) {
  return "{\"line\":" + std::to_string(place.line) +
         ",\"character\":" + std::to_string(place.character) + "}";
}

// A JSON string of `text`, invalid UTF-8 replaced, as an editor's JSON
// could not hold it either.
std::string quoted(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The messages of one session, framed as a client frames them.
class jtqSession {
 public:
  void request(const char* method, const std::string& params) {
    frame("{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(++requests) + ",\"method\":\"" + method +
          "\",\"params\":" + params + "}");
  }
  void notify(const char* method, const std::string& params) {
    frame(std::string("{\"jsonrpc\":\"2.0\",\"method\":\"") + method + "\",\"params\":" + params + "}");
  }
  void frame(const std::string& body) {
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    text += body;
  }

  std::string text;
  std::int64_t requests = 0;
};

// What a message of the server says of itself, read without keeping
// its values: the whole body is read as JSON, but only its top-level
// "jsonrpc", "id" and "method" are noted.
class jtqMessageHead : public json::json_sax_t {
 public:
  bool jsonRpc = false;      // "jsonrpc": "2.0"
  bool notification = false;  // it has a "method"
  bool hasId = false;         // an "id" that is not null
  bool integerId = false;
  std::int64_t id = 0;
  bool object = false;        // the body is one object

  bool null() override { return value(Kind::Null); }
  bool boolean(bool) override { return value(Kind::Other); }
  bool number_integer(number_integer_t v) override { return integer(static_cast<std::int64_t>(v)); }
  bool number_unsigned(number_unsigned_t v) override {
    return v <= static_cast<number_unsigned_t>(INT64_MAX) ? integer(static_cast<std::int64_t>(v))
                                                          : value(Kind::Other);
  }
  bool number_float(number_float_t, const string_t&) override { return value(Kind::Other); }
  bool string(string_t& v) override { return value(v == "2.0" ? Kind::Version : Kind::Other); }
  bool binary(binary_t&) override { return value(Kind::Other); }
  bool start_object(std::size_t) override {
    if (depth == 0) object = true;
    value(Kind::Other);
    ++depth;
    return true;
  }
  bool end_object() override { --depth; return true; }
  bool start_array(std::size_t) override {
    value(Kind::Other);
    ++depth;
    return true;
  }
  bool end_array() override { --depth; return true; }
  bool key(string_t& k) override {
    if (depth == 1) key_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  enum class Kind { Null, Version, Other };
  bool integer(std::int64_t v) {
    if (depth == 1 && key_ == "id") {
      integerId = true;
      id = v;
    }
    return value(Kind::Other);
  }
  // A value; of the top-level object's keys, the ones that matter.
  bool value(Kind kind) {
    if (depth != 1) return true;
    if (key_ == "jsonrpc") jsonRpc = kind == Kind::Version;
    if (key_ == "method") notification = true;
    if (key_ == "id") hasId = kind != Kind::Null;
    key_.clear();
    return true;
  }
  int depth = 0;
  std::string key_;
};

// Whether `body` is a JSON-RPC message: one JSON object, "jsonrpc": "2.0",
// and an id, when it has one, that is an integer.
bool readMessage(const std::string& body, jtqMessageHead& head) {
  if (!json::sax_parse(body, &head) || !head.object || !head.jsonRpc) return false;
  return !head.hasId || head.integerId;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string script = input.substr(0, nul);
  const std::string modeSource =
      nul == std::string::npos ? std::string(kDefaultModeSource) : input.substr(nul + 1);
  const std::string scriptDocument = std::string("{\"uri\":\"") + kScriptUri + "\"}";
  const std::string modeSourceDocument = std::string("{\"uri\":\"") + kModeSourceUri + "\"}";

  jtqSession session;
  session.request("initialize", "{\"capabilities\":{}}");
  session.notify("initialized", "{}");
  session.notify("textDocument/didOpen",
                 std::string("{\"textDocument\":{\"uri\":\"") + kModeSourceUri +
                     "\",\"languageId\":\"jtq\",\"version\":1,\"text\":" + quoted(modeSource) +
                     "}}");
  session.notify("textDocument/didOpen",
                 std::string("{\"textDocument\":{\"uri\":\"") + kScriptUri +
                     "\",\"languageId\":\"jtq\",\"version\":1,\"text\":" + quoted(script) + "}}");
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
    session.notify("textDocument/didChange",
                   "{\"textDocument\":{\"uri\":\"" + std::string(kScriptUri) +
                       "\",\"version\":2},\"contentChanges\":[{\"text\":" +
                       quoted(std::string(script.rbegin(), script.rend())) + "}]}");
    codeAction(jtqPlace{}, jtqPlace{1 << 20, 0});
  }
  session.notify("textDocument/didClose", "{\"textDocument\":" + modeSourceDocument + "}");
  // The input as a message of its own, when it cannot be taken for one of
  // the session's: no JSON, or JSON that is no object.
  const std::size_t first = input.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || input[first] != '{' || !json::accept(input)) {
    session.frame(input);
  }
  session.request("shutdown", "null");
  session.notify("exit", "null");

  std::istringstream in(std::move(session.text));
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
    if (read != jtqFrameRead::Message || !readMessage(body, head)) {
      std::fprintf(stderr, "the server wrote no JSON-RPC message: %s\n", body.c_str());
      std::abort();
    }
    if (head.notification) continue;
    if (!head.hasId) continue;  // the answer to the input's own message
    const std::int64_t id = head.id;
    if (id < 1 || id > session.requests || answered[static_cast<std::size_t>(id)]) {
      std::fprintf(stderr, "an answer to no request, or a second one: %s\n", body.c_str());
      std::abort();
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
