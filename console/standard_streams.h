#ifndef JTQ_CONSOLE_STANDARD_STREAMS_H_
#define JTQ_CONSOLE_STANDARD_STREAMS_H_

// Standard input, output and error as C++ streams, for the modes that
// read and write through std::istream and std::ostream (--check, --fix,
// --lsp), and standard error as plain writes for everyone. Each stream is
// made at its first use, over a buffer of its own on the descriptor, so
// that a run, which uses none, never builds a stream or its locale. The
// program never uses std::cin, std::cout or std::cerr.

#include <iosfwd>
#include <string_view>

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

#endif  // JTQ_CONSOLE_STANDARD_STREAMS_H_
