#include "text/unicode_space.h"

#include <cstdint>
#include <cstring>

#include "text/utf8_sequence.h"

namespace {

struct jtqSpaceRow {
  char32_t code;
  const char* name;
};

#include "text/unicode_space_table.inc"

}  // namespace

std::vector<jtqUnicodeSpace> findUnicodeSpaces(const std::string& text) {
  std::vector<jtqUnicodeSpace> found;
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    // Every space of the table lies above U+009F: ASCII bytes pass at once,
    // eight at a time where they come eight together.
    std::uint64_t eight = 0;
    if (text.size() - i >= sizeof eight) {
      std::memcpy(&eight, data + i, sizeof eight);
      if ((eight & 0x8080808080808080ULL) == 0) {
        i += sizeof eight;
        continue;
      }
    }
    if (data[i] < 0xC2) {
      ++i;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = decodeUtf8(data + i, text.size() - i, code);
    if (length == 0) {
      ++i;
      continue;
    }
    if (code >= kUnicodeSpaces[0].code) {
      for (const jtqSpaceRow& row : kUnicodeSpaces) {
        if (row.code == code) found.push_back({i, length, code, row.name});
      }
    }
    i += length;
  }
  return found;
}
