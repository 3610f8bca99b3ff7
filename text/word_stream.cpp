#include "text/word_stream.h"

#include "text/byte_order_mark.h"

bool jtqWordStream::open(const jtqTextSource& source) {
  close();
  if (!reader.open(source)) return false;
  stored = 0;
  // One byte-order mark at the very start is no part of the first word.
  if (fill() && startsWithByteOrderMark(data, end)) position = kUtf8ByteOrderMarkSize;
  return true;
}

void jtqWordStream::close() {
  reader.close();
  data = nullptr;
  position = end = 0;
}

bool jtqWordStream::fill() {
  if (position < end) return true;
  position = end = 0;
  return reader.read(data, end);
}

bool jtqWordStream::toWordStart() {
  for (;;) {
    if (!fill()) return false;
    position = skipSeparators(data, position, end);
    if (position < end) return true;
  }
}

bool jtqWordStream::next(std::string& word) {
  if (!toWordStart()) return false;
  const std::size_t stop = skipWordBytes(data, position, end);
  // Nearly every word lies wholly in the buffer: one append stores it.
  word.clear();
  word.append(data + position, stop - position);
  position = stop;
  while (position == end && fill()) {
    position = skipWordBytes(data, position, end);
    word.append(data, position);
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
    words += static_cast<std::int64_t>(countWordStarts(data, position, end, afterSeparator));
    position = end;
  }
  return words < limit ? words : limit;
}
