#include "text/word_stream.h"

#include <array>

#include "text/regular_file.h"

namespace {

// Large reads keep the per-word cost to a table look-up per byte.
constexpr std::size_t kReadSize = 1 << 16;

// One entry per byte value: true for the six separators. A table look-up
// per byte is the cheapest test here, cheaper than comparisons.
constexpr std::array<bool, 256> makeSeparatorTable() {
  std::array<bool, 256> table{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = true;
  return table;
}
constexpr std::array<bool, 256> kSeparator = makeSeparatorTable();

inline bool separatorAt(const char* p) { return kSeparator[static_cast<unsigned char>(*p)]; }

}  // namespace

bool isWordSeparator(char c) { return separatorAt(&c); }

bool jtqWordStream::open(const char* name) {
  close();
  if (name == nullptr || name[0] == '\0') return false;
  // Only a regular file is read (text/regular_file.h): a directory, a
  // named pipe or a device counts as a file that cannot be opened. The
  // opens pair up as a count pass and its read pass: the second of a pair
  // must find the file that the first one read.
  jtqFileStamp now;
  if (fileKindOf(name, now) != jtqFileKind::Regular) return false;
  if (stamp.known && stampedName == name) {
    const bool same = now == stamp;
    stamp = jtqFileStamp{};
    if (!same) return false;
  } else {
    stampedName = name;
    stamp = now;
  }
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
    const char* const data = buffer.data();
    while (position < end && separatorAt(data + position)) ++position;
    if (position < end) return true;
  }
}

bool jtqWordStream::next(std::string& word) {
  if (!toWordStart()) return false;
  const char* const data = buffer.data();
  std::size_t stop = position;
  while (stop < end && !separatorAt(data + stop)) ++stop;
  // Nearly every word lies wholly in the buffer: one append stores it.
  word.clear();
  word.append(data + position, stop - position);
  position = stop;
  while (position == end && fill()) {
    const char* const more = buffer.data();
    while (position < end && !separatorAt(more + position)) ++position;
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
    const char* const data = buffer.data();
    std::int64_t starts = 0;
    bool previous = afterSeparator;
    // Branch-free: one look-up and one addition per byte.
    for (std::size_t i = position; i < end; ++i) {
      const bool separator = separatorAt(data + i);
      starts += static_cast<std::int64_t>(previous & !separator);
      previous = separator;
    }
    afterSeparator = previous;
    words += starts;
    position = end;
  }
  return words < limit ? words : limit;
}
