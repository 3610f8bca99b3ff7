#include "lsp/json_text.h"

#include <nlohmann/json.hpp>

void appendJsonString(std::string& out, const std::string& value) {
  bool ascii = true;
  for (const char c : value) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (!ascii) {
    // Text beyond ASCII is rare in findings: let dump itself check and
    // replace its UTF-8.
    out += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  // Runs of bytes that need no escape are appended whole.
  const char* const data = value.data();
  std::size_t run = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = data[i];
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) continue;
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
