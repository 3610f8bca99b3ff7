#include <io.h>

#include <cerrno>
#include <climits>

#include "console/standard_descriptors.h"

namespace {

// The most that one call of the C runtime takes: its count is an unsigned
// int, and its result an int.
constexpr std::size_t kMostPerCall = INT_MAX / 2;

}  // namespace

int writeDescriptor(int descriptor, const char* text, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t piece = size - done < kMostPerCall ? size - done : kMostPerCall;
    const int n = _write(descriptor, text + done, static_cast<unsigned int>(piece));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno != 0 ? errno : EIO;
    if (n == 0) return EIO;
    // In text mode the count may include the carriage returns added.
    done += static_cast<std::size_t>(n) < piece ? static_cast<std::size_t>(n) : piece;
  }
  return 0;
}

long readDescriptor(int descriptor, char* buffer, std::size_t size) {
  const std::size_t piece = size < kMostPerCall ? size : kMostPerCall;
  for (;;) {
    const int n = _read(descriptor, buffer, static_cast<unsigned int>(piece));
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? -1 : n;
  }
}

// Only what the program has read itself is known to be at hand.
long readyDescriptorBytes(int) { return 0; }

// Nothing is lent on Windows: the bytes are copied.
int lendToDescriptor(int descriptor, const char* text, std::size_t size, bool&) {
  return writeDescriptor(descriptor, text, size);
}
