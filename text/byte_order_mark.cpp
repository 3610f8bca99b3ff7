#include "text/byte_order_mark.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

bool startsWithByteOrderMark(const char* data, std::size_t size) {
  return size >= kUtf8ByteOrderMarkSize &&
         std::memcmp(data, kUtf8ByteOrderMark, kUtf8ByteOrderMarkSize) == 0;
}

bool fileStartsWithByteOrderMark(const std::string& name) {
  std::error_code error;
  if (name.empty() || std::filesystem::is_directory(name, error)) return false;
  std::ifstream file(name, std::ios::in | std::ios::binary);
  char start[kUtf8ByteOrderMarkSize] = {};
  file.read(start, sizeof start);
  return file.gcount() == static_cast<std::streamsize>(sizeof start) &&
         startsWithByteOrderMark(start, sizeof start);
}
