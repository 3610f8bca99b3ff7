#include "fuzz/server_messages.h"

#include <cstddef>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Follows the JSON library's reading of one message (its SAX events) and
// notes what the top-level object's "jsonrpc", "id" and "method" hold,
// building nothing. Only that object's members are read at depth 1, so a
// text that is no object never shows "jsonrpc": "2.0". The reading stops
// at a second "jsonrpc", "id" or "method", which no reader of the message
// could take for one.
class jtqMessageHeadReader {
 public:
  explicit jtqMessageHeadReader(jtqMessageHead& head) : head(head) {}

  bool null() { return value(Value::Null); }
  bool boolean(bool) { return value(Value::Other); }
  bool number_integer(json::number_integer_t number) {
    integer = number;
    return value(Value::Integer);
  }
  bool number_unsigned(json::number_unsigned_t number) {
    if (number > static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
      return value(Value::Other);
    }
    integer = static_cast<std::int64_t>(number);
    return value(Value::Integer);
  }
  bool number_float(json::number_float_t, const json::string_t&) { return value(Value::Other); }
  bool string(json::string_t& text) {
    return value(depth == 1 && member == Member::JsonRpc && text == "2.0" ? Value::Version
                                                                           : Value::Other);
  }
  bool binary(json::binary_t&) { return value(Value::Other); }
  bool start_object(std::size_t) {
    value(Value::Other);
    ++depth;
    return true;
  }
  bool end_object() {
    --depth;
    return true;
  }
  bool start_array(std::size_t) {
    value(Value::Other);
    ++depth;
    return true;
  }
  bool end_array() {
    --depth;
    return true;
  }
  bool key(json::string_t& name) {
    if (depth != 1) return true;
    member = name == "jsonrpc" ? Member::JsonRpc
             : name == "id"    ? Member::Id
             : name == "method" ? Member::Method
                                : Member::Other;
    if (member == Member::Other) return true;
    const unsigned bit = 1u << static_cast<unsigned>(member);
    if (seen & bit) return false;
    seen |= bit;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  enum class Value { Null, Integer, Version, Other };
  enum class Member { JsonRpc, Id, Method, Other };

  // A value begins at `depth`; at 1, it is a member's of the top-level
  // object.
  bool value(Value kind) {
    if (depth != 1) return true;
    switch (member) {
      case Member::JsonRpc:
        head.jsonRpc = kind == Value::Version;
        break;
      case Member::Method:
        head.notification = true;
        break;
      case Member::Id:
        head.id = kind == Value::Null      ? jtqMessageHead::Id::Null
                  : kind == Value::Integer ? jtqMessageHead::Id::Integer
                                           : jtqMessageHead::Id::Other;
        head.number = integer;
        break;
      case Member::Other:
        break;
    }
    return true;
  }

  jtqMessageHead& head;
  int depth = 0;
  Member member = Member::Other;
  unsigned seen = 0;  // a bit for each of the three members read
  std::int64_t integer = 0;
};

}  // namespace

// The library checks that the bytes of every string are well-formed UTF-8
// and takes none outside them. It would skip a byte-order mark before the
// text; the server writes none.
bool readServerMessage(std::string_view body, jtqMessageHead& head) {
  if (body.substr(0, 3) == "\xEF\xBB\xBF") return false;
  jtqMessageHeadReader reader(head);
  if (!json::sax_parse(body.data(), body.data() + body.size(), &reader) || !head.jsonRpc) {
    return false;
  }
  return head.id != jtqMessageHead::Id::Other;
}

bool isJsonText(std::string_view text) { return json::accept(text.data(), text.data() + text.size()); }
