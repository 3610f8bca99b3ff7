#ifndef JTQ_CONSOLE_STANDARD_DESCRIPTORS_H_
#define JTQ_CONSOLE_STANDARD_DESCRIPTORS_H_

// The program's standard input, output and error reached through their
// descriptors (0, 1 and 2), below every buffer and stream of its own: a
// write(2) and read(2) on POSIX systems, the C runtime's _write and _read
// on Windows, which translate line ends as the descriptor's mode says
// (text unless useBinaryStandardStreams() switched it).

#include <cstddef>

constexpr int kStandardInputDescriptor = 0;
constexpr int kStandardOutputDescriptor = 1;
constexpr int kStandardErrorDescriptor = 2;

// Writes all `size` bytes of `text` to `descriptor`, taking up again a
// write that a signal interrupted or that took only part. Returns 0 once
// everything is written, or the errno of the write that failed (EPIPE when
// the reader went away, EIO for a write that took nothing), the rest then
// unwritten.
int writeDescriptor(int descriptor, const char* text, std::size_t size);

// Writes all `size` bytes of `text` to `descriptor` as writeDescriptor
// does, and returns as it does; but where the descriptor is a pipe on
// Linux, the pages that hold them are lent to the pipe (vmsplice) rather
// than copied into it, and its reader takes the bytes from that memory
// itself, later, perhaps long after this returns. So `text` must lie in a
// block of allocateLendable (console/lendable_memory.h), whose bytes are
// never written again once lent: the block is only freed. Elsewhere, and
// on a descriptor that takes no pages, the bytes are copied. `lent` is
// made true when the descriptor took some of the pages, else left as it
// was.
int lendToDescriptor(int descriptor, const char* text, std::size_t size, bool& lent);

// Reads at most `size` bytes (more than zero) from `descriptor` into
// `buffer`, waiting until at least one is there, taking up again a read
// that a signal interrupted. Returns how many it read, 0 at the end of the
// input, or -1 when the read failed.
long readDescriptor(int descriptor, char* buffer, std::size_t size);

// How many bytes can be read from `descriptor` at once without waiting,
// as far as the system tells: those waiting in a pipe or a socket, or the
// rest of a regular file; 0 when it cannot tell (always on Windows).
long readyDescriptorBytes(int descriptor);

#endif  // JTQ_CONSOLE_STANDARD_DESCRIPTORS_H_
