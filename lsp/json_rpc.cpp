#include "lsp/json_rpc.h"

#include <cctype>
#include <istream>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "console/lendable_memory.h"
#include "console/standard_streams.h"

namespace {

// Reads one header line without its line end; false at the end of input.
bool readHeaderLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The value of a "Content-Length" field (names compare without case), or
// -1 when `line` is no such field or its value is no decimal number.
long long contentLength(const std::string& line) {
  static const std::string kName = "content-length:";
  if (line.size() < kName.size()) return -1;
  for (std::size_t i = 0; i < kName.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != kName[i]) return -1;
  }
  std::size_t i = kName.size();
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i == line.size()) return -1;
  long long value = 0;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t') break;
    if (c < '0' || c > '9') return -1;
    if (value > (std::numeric_limits<long long>::max() - 9) / 10) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

using nlohmann::json;

// Builds a message from the parser's events as the parser's own builder
// does (a key given twice keeps its last value), but takes each string
// from the parser instead of copying it.
class jtqMessageBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  jtqMessageBuilder(json& root, std::size_t bodySize) : root(root), bodySize(bodySize) {}

  bool null() { return place(nullptr) != nullptr; }
  bool boolean(bool value) { return place(value) != nullptr; }
  bool number_integer(number_integer_t value) { return place(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) { return place(value) != nullptr; }
  bool number_float(number_float_t value, const string_t&) { return place(value) != nullptr; }
  bool string(string_t& value) {
    // Memory taken for a document's text that turned out small is given
    // back rather than kept with the value.
    if (value.capacity() / 2 > value.size() + kSmall) value.shrink_to_fit();
    return place(std::move(value)) != nullptr;
  }
  bool binary(binary_t& value) { return place(json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t) {
    open.push_back(place(json::object()));
    return true;
  }
  bool key(string_t& name) {
    member = &(*open.back())[name];
    // The parser reads the value after this key into the string it gave
    // the key in; for the first "text", that string is given room for the
    // whole body now, so that a text of megabytes is never copied to grow.
    // (Were it a copy of the parser's, this would only be room unused.)
    if (!roomGiven && name == "text" && bodySize > kSmall) {
      roomGiven = true;
      string_t room;
      room.reserve(bodySize);
      name.swap(room);
    }
    return true;
  }
  bool end_object() {
    open.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    open.push_back(place(json::array()));
    return true;
  }
  bool end_array() {
    open.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  static constexpr std::size_t kSmall = 4096;

  // Puts `value` where the next value goes: the whole message, the next
  // element of the open array, or the member of the last key.
  template <typename Value>
  json* place(Value&& value) {
    if (open.empty()) {
      root = json(std::forward<Value>(value));
      return &root;
    }
    if (open.back()->is_array()) {
      open.back()->emplace_back(std::forward<Value>(value));
      return &open.back()->back();
    }
    *member = json(std::forward<Value>(value));
    return member;
  }

  json& root;
  const std::size_t bodySize;
  std::vector<json*> open;  // the arrays and objects being filled, outermost first
  json* member = nullptr;   // where the value of the last key goes
  bool roomGiven = false;
};

}  // namespace

json parseMessage(const std::string& body) {
  json message;
  jtqMessageBuilder builder(message, body.size());
  const char* const begin = body.data();
  if (!json::sax_parse(begin, begin + body.size(), &builder)) return json(json::value_t::discarded);
  return message;
}

jtqFrameRead readFrame(std::istream& in, std::string& body) {
  std::string line;
  long long length = -1;
  bool anyLine = false;
  for (;;) {
    if (!readHeaderLine(in, line)) return jtqFrameRead::End;
    if (line.empty()) {
      if (!anyLine) continue;  // blank lines between messages
      break;
    }
    anyLine = true;
    const long long value = contentLength(line);
    if (value >= 0) length = value;
  }
  if (length < 0) return jtqFrameRead::BadHeader;
  // Read a piece at a time: a length that the input does not hold ends
  // the input without first asking for that much memory.
  constexpr long long kPiece = 1 << 20;
  body.clear();
  while (length > 0) {
    const long long piece = length < kPiece ? length : kPiece;
    const std::size_t old = body.size();
    body.resize(old + static_cast<std::size_t>(piece));
    in.read(&body[old], static_cast<std::streamsize>(piece));
    if (in.gcount() != static_cast<std::streamsize>(piece)) return jtqFrameRead::End;
    length -= piece;
  }
  return jtqFrameRead::Message;
}

void writeFrame(std::ostream& out, const nlohmann::json& message) {
  writeFrameText(out, {message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

void writeFrameText(std::ostream& out, std::initializer_list<std::string_view> text) {
  std::size_t size = 0;
  for (const std::string_view piece : text) size += piece.size();
  out << "Content-Length: " << size << "\r\n\r\n";
  for (const std::string_view piece : text) out << piece;
  out.flush();
}

bool writeFrameLending(std::ostream& out, std::initializer_list<jtqFramePiece> pieces) {
  auto* const descriptor = dynamic_cast<jtqDescriptorOutputBuffer*>(out.rdbuf());
  bool lent = false;
  std::size_t size = 0;
  for (const jtqFramePiece& piece : pieces) size += piece.text.size();
  out << "Content-Length: " << size << "\r\n\r\n";
  for (const jtqFramePiece& piece : pieces) {
    if (descriptor != nullptr && piece.lendable && piece.text.size() >= kLendableBytes && out) {
      if (!descriptor->lend(piece.text.data(), piece.text.size(), lent)) out.setstate(std::ios::badbit);
    } else {
      out << piece.text;
    }
  }
  out.flush();
  return lent;
}
