#ifndef JTQ_FUZZ_SERVER_MESSAGES_H_
#define JTQ_FUZZ_SERVER_MESSAGES_H_

// What the server's fuzz target reads with the JSON library: the server's
// messages, and whether an input is JSON. This is the target's own work,
// built without coverage instrumentation and without the sanitizers (see
// fuzz/CMakeLists.txt).

#include <cstdint>
#include <string_view>

// What a message of the server says of itself.
struct jtqMessageHead {
  enum class Id { None, Null, Integer, Other };
  bool jsonRpc = false;       // "jsonrpc": "2.0"
  bool notification = false;  // it has a "method"
  Id id = Id::None;
  std::int64_t number = 0;    // the id, when it is an integer
};

// Whether `body` is a JSON-RPC message: one JSON object in UTF-8 with
// "jsonrpc": "2.0" and, when it has an id that is not null, an integer
// id; what it says of itself in `head`.
bool readServerMessage(std::string_view body, jtqMessageHead& head);

// Whether `text` is one JSON value, as the JSON library reads it.
bool isJsonText(std::string_view text);

#endif  // JTQ_FUZZ_SERVER_MESSAGES_H_
