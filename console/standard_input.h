#ifndef JTQ_CONSOLE_STANDARD_INPUT_H_
#define JTQ_CONSOLE_STANDARD_INPUT_H_

// Standard input as a run reads it, without the C++ standard streams: the
// script's name at the prompt and, without a terminal, the final key, both
// from one buffer, so that what the name leaves unread (the rest of its
// line) is what the key read finds.

#include <string>
#include <vector>

class jtqInputBuffer {
 public:
  // Reads `descriptor` (see readDescriptor) only when the buffer is empty
  // and a byte is needed, at most a buffer's worth at a time.
  explicit jtqInputBuffer(int descriptor) : descriptor(descriptor) {}

  // The next byte (0 to 255) without taking it, or -1 at the end of the
  // input. The end, or a read that failed, is final: from then on nothing
  // more is read and every call finds the end.
  int peek();

  // The next byte, taken, or -1 at the end of the input (as peek()).
  int take();

  // One word, as `std::cin >> word` reads one in the "C" locale: the blanks
  // (space, tab, line feed, vertical tab, form feed, carriage return)
  // before it skipped, then every byte up to the next blank, which is left
  // unread, or up to the end. Empty when the input ends before a word.
  std::string readWord();

 private:
  // Fills the empty buffer; false, the end then final, when nothing came.
  bool fill();

  const int descriptor;
  std::vector<char> bytes;
  std::size_t next = 0;
  bool ended = false;
};

// The run's standard input (descriptor 0), made on first use.
jtqInputBuffer& runInput();

#endif  // JTQ_CONSOLE_STANDARD_INPUT_H_
