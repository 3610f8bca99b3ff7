#include "text/word_stream.h"

#include <filesystem>
#include <system_error>

namespace {

// Large reads keep the per-word cost to a table look-up per byte.
constexpr std::size_t kReadSize = 1 << 16;

}  // namespace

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
  stored = 0;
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
    position = skipSeparators(buffer.data(), position, end);
    if (position < end) return true;
  }
}

bool jtqWordStream::next(std::string& word) {
  if (!toWordStart()) return false;
  const char* const data = buffer.data();
  const std::size_t stop = skipWordBytes(data, position, end);
  // Nearly every word lies wholly in the buffer: one append stores it.
  word.clear();
  word.append(data + position, stop - position);
  position = stop;
  while (position == end && fill()) {
    const char* const more = buffer.data();
    position = skipWordBytes(more, position, end);
    word.append(more, position);
  }
  ++stored;
  return true;
}

std::int64_t jtqWordStream::skipWords(std::int64_t limit) {
  std::int64_t words = 0;
  // A word starts at every non-separator that follows a separator, or the
  // start of the file. The stream never stands inside a word (next() passes
  // over a word whole), so what came before counts as a separator.
  bool afterSeparator = true;
  while (words < limit && fill()) {
    words += static_cast<std::int64_t>(countWordStarts(buffer.data(), position, end, afterSeparator));
    position = end;
  }
  return words < limit ? words : limit;
}
