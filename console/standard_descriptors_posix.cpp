#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#ifdef __linux__
#include <sys/uio.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/standard_descriptors.h"

int writeDescriptor(int descriptor, const char* text, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(descriptor, text + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int lendToDescriptor(int descriptor, const char* text, std::size_t size, bool& lent) {
  std::size_t done = 0;
#ifdef __linux__
  while (done < size) {
    struct iovec pages = {const_cast<char*>(text + done), size - done};
    const ssize_t n = vmsplice(descriptor, &pages, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    // A descriptor that is no pipe takes no pages: the rest is copied.
    if (n < 0 && (errno == EBADF || errno == EINVAL)) break;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    lent = true;
    done += static_cast<std::size_t>(n);
  }
#else
  (void)lent;
#endif
  return writeDescriptor(descriptor, text + done, size - done);
}

long readDescriptor(int descriptor, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(descriptor, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? -1 : static_cast<long>(n);
  }
}

// A pipe or a socket says how much it holds; a descriptor with nothing to
// read now has none ready; a regular file has the rest of itself.
long readyDescriptorBytes(int descriptor) {
#ifdef FIONREAD
  int waiting = 0;
  if (ioctl(descriptor, FIONREAD, &waiting) == 0 && waiting >= 0) return waiting;
#endif
  struct pollfd ready = {};
  ready.fd = descriptor;
  ready.events = POLLIN;
  if (poll(&ready, 1, 0) <= 0) return 0;
  struct stat status;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at >= 0 && status.st_size > at) return static_cast<long>(status.st_size - at);
  }
  return 0;
}
