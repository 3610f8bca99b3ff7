#include "script/word_stream.h"

#include <filesystem>
#include <system_error>

namespace {
// Large reads keep the per-word cost to a table look-up per byte.
constexpr std::size_t kReadSize = 1 << 16;
}  // namespace

bool isWordSeparator(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
      return true;
    default:
      return false;
  }
}

bool jtqWordStream::open(const char* name) {
  close();
  if (name == nullptr || name[0] == '\0') return false;
  // A directory opens as a stream on some systems and then reads as empty;
  // it is no script, so it counts as a file that cannot be opened.
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) return false;
  file.open(name, std::ios::in);
  if (!file.is_open()) return false;
  file.clear();
  buffer.resize(kReadSize);
  position = end = 0;
  return true;
}

void jtqWordStream::close() {
  if (file.is_open()) file.close();
  file.clear();
  position = end = 0;
}

bool jtqWordStream::fill() {
  if (position < end) return true;
  if (!file.is_open() || !file) return false;
  file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  position = 0;
  end = static_cast<std::size_t>(file.gcount());
  return end > 0;
}

bool jtqWordStream::toWordStart() {
  for (;;) {
    if (!fill()) return false;
    while (position < end && isWordSeparator(buffer[position])) ++position;
    if (position < end) return true;
  }
}

bool jtqWordStream::next(std::string& word) {
  if (!toWordStart()) return false;
  word.clear();
  for (;;) {
    const std::size_t start = position;
    while (position < end && !isWordSeparator(buffer[position])) ++position;
    word.append(buffer.data() + start, position - start);
    if (position < end || !fill()) return true;
  }
}

bool jtqWordStream::skip() {
  if (!toWordStart()) return false;
  for (;;) {
    while (position < end && !isWordSeparator(buffer[position])) ++position;
    if (position < end || !fill()) return true;
  }
}
