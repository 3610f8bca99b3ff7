#include "lsp/json_rpc.h"

#include <cctype>
#include <istream>
#include <limits>
#include <ostream>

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

}  // namespace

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
