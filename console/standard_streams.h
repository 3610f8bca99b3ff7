#ifndef JTQ_CONSOLE_STANDARD_STREAMS_H_
#define JTQ_CONSOLE_STANDARD_STREAMS_H_

// Standard input, output and error as C++ streams, for the modes that
// read and write through std::istream and std::ostream (--check, --fix,
// --lsp), and standard error as plain writes for everyone. Each stream is
// made at its first use, over a buffer of its own on the descriptor, so
// that a run, which uses none, never builds a stream or its locale. The
// program never uses std::cin, std::cout or std::cerr.

#include <cstddef>
#include <iosfwd>
#include <streambuf>
#include <string_view>
#include <vector>

// Writes `text` to standard error at once, unbuffered, after sending out
// what the console holds for standard output (jtqConsoleDevice::sendOut),
// so that the two keep their order where they reach one file. Once a
// write to standard error has failed, nothing more is written to it.
void writeStandardError(std::string_view text);

// Standard output as a stream through the console (console/console.h):
// what it takes is held and sent with all of the console's output, and a
// write that standard output refuses throws at the next flushOutput().
std::ostream& standardOutputStream();

// Standard error as a stream, unbuffered, writing as writeStandardError.
std::ostream& standardErrorStream();

// Standard input as a stream, read from descriptor 0 as its mode says
// (text on Windows, unless switched to binary). Each of the three readers
// of descriptor 0 (this stream, binaryStandardInput() and the run's
// runInput()) keeps its own buffer, so a mode reads through one of them
// only.
std::istream& standardInputStream();

// Standard input and output as binary streams for a protocol that counts
// its bytes: useBinaryStandardStreams() is called before either is made.
// The output is buffered and reaches descriptor 1 at each flush; a write
// that it refuses leaves the stream bad. The input tells how many bytes
// it can give without waiting (in_avail()) from its buffer and, where the
// system says, from what waits on the descriptor. Neither goes through the
// console.
std::istream& binaryStandardInput();
std::ostream& binaryStandardOutput();

// The buffer of the input streams: reads `descriptor` (readDescriptor) a
// buffer's worth at a time, when the buffer is empty and a byte is needed;
// a read of a buffer's worth or more, once the buffer is empty, goes
// straight into the reader's memory. A failed read is the end. in_avail()
// counts what the buffer holds or else what the descriptor has ready
// (readyDescriptorBytes).
class jtqDescriptorInputBuffer : public std::streambuf {
 public:
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  explicit jtqDescriptorInputBuffer(int descriptor);

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* text, std::streamsize n) override;
  std::streamsize showmanyc() override;

 private:
  const int descriptor;
  std::vector<char> bytes;
};

// The buffer of the binary output stream: holds what is written until a
// flush, or until a piece does not fit, and writes it to `descriptor`
// (writeDescriptor) in order; a piece of a buffer's worth or more goes to
// the descriptor straight after what was held. A write that fails makes
// the piece, or the flush, fail, which leaves the stream bad.
class jtqDescriptorOutputBuffer : public std::streambuf {
 public:
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  explicit jtqDescriptorOutputBuffer(int descriptor);

  // Sends what is held, then lends the `size` bytes at `text` to the
  // descriptor (lendToDescriptor), whose contract `text` must keep: its
  // block is never written again once `lent` is made true (when the
  // descriptor took pages; else it is left as it was). False when a write
  // failed; the stream is then to be made bad.
  bool lend(const char* text, std::size_t size, bool& lent);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int sync() override;

 private:
  // Writes what is held and empties the buffer; false when the write failed.
  bool sendHeld();

  const int descriptor;
  std::vector<char> bytes;
};

#endif  // JTQ_CONSOLE_STANDARD_STREAMS_H_
