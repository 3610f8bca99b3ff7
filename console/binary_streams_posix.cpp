#include "console/binary_streams.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <initializer_list>

// POSIX streams never translate line ends.
void useBinaryStandardStreams() {}

namespace {

// Asks that the pipe of `descriptor`, when it is one, hold kLargePipeBytes.
void enlargePipe(int descriptor) {
#ifdef F_SETPIPE_SZ
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
  if (fcntl(descriptor, F_GETPIPE_SZ) < kLargePipeBytes) {
    fcntl(descriptor, F_SETPIPE_SZ, kLargePipeBytes);
  }
#else
  (void)descriptor;
#endif
}

}  // namespace

void enlargeStandardPipes() {
  for (const int descriptor : {0, 1}) enlargePipe(descriptor);
}

void enlargeStandardErrorPipe() { enlargePipe(2); }
