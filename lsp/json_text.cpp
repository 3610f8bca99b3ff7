#include "lsp/json_text.h"

#include <nlohmann/json.hpp>

namespace {

// For each byte: 0 when it stands for itself in a JSON string, 1 when it
// is escaped, 2 when it is no ASCII.
struct jtqByteClasses {
  unsigned char of[256] = {};
  jtqByteClasses() {
    for (int c = 0; c < 0x20; ++c) of[c] = 1;
    of[static_cast<unsigned char>('"')] = 1;
    of[static_cast<unsigned char>('\\')] = 1;
    for (int c = 0x80; c < 0x100; ++c) of[c] = 2;
  }
};
const jtqByteClasses kByteClasses;

}  // namespace

void appendJsonString(std::string& out, const std::string& value) {
  static const char kHex[] = "0123456789abcdef";
  const std::size_t mark = out.size();
  out += '"';
  // Runs of bytes that need no escape are appended whole.
  const char* const data = value.data();
  std::size_t run = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = data[i];
    const unsigned char kind = kByteClasses.of[static_cast<unsigned char>(c)];
    if (kind == 0) continue;
    if (kind == 2) {
      // Text beyond ASCII is rare in findings: let dump itself check and
      // replace its UTF-8.
      out.resize(mark);
      out += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return;
    }
    out.append(data + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[(c >> 4) & 0xF];
        out += kHex[c & 0xF];
    }
  }
  out.append(data + run, value.size() - run);
  out += '"';
}

void appendJsonNumber(std::string& out, std::int64_t value) { out += std::to_string(value); }
