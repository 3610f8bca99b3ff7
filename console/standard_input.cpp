/*
 * Reads a descriptor through one buffer, refilled only when a byte is wanted and none is left;
 * take() and readWord() both rest on peek(), the one caller of fill().
 */
#include "console/standard_input.h"

#include "console/standard_descriptors.h"

namespace {

// As a stream of the C runtime reads a pipe or a terminal.
constexpr std::size_t kBufferBytes = 4096;

bool isBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool jtqInputBuffer::fill() {
  if (ended) return false;
  bytes.resize(kBufferBytes);
  const long got = readDescriptor(descriptor, bytes.data(), bytes.size());
  next = 0;
  if (got <= 0) {
    // With bytes empty and next at 0, each later peek() comes back to fill(), where ended stops
    // it.
    bytes.clear();
    ended = true;
    return false;
  }
  bytes.resize(static_cast<std::size_t>(got));
  return true;
}

int jtqInputBuffer::peek() {
  if (next == bytes.size() && !fill()) return -1;
  // The cast keeps byte 0xE9 at 233 and 0xFF at 255, apart from the end's -1.
  return static_cast<unsigned char>(bytes[next]);
}

int jtqInputBuffer::take() {
  const int c = peek();
  if (c != -1) ++next;
  return c;
}

std::string jtqInputBuffer::readWord() {
  while (isBlank(peek())) take();
  std::string word;
  for (int c = peek(); c != -1 && !isBlank(c); c = peek()) {
    word.push_back(static_cast<char>(c));
    take();
  }
  return word;
}

jtqInputBuffer& runInput() {
  static jtqInputBuffer input(kStandardInputDescriptor);
  return input;
}
