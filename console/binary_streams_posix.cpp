#include "console/binary_streams.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <initializer_list>

// POSIX streams never translate line ends.
void useBinaryStandardStreams() {}

void enlargeStandardPipes() {
#ifdef F_SETPIPE_SZ
  for (const int descriptor : {0, 1}) {
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) continue;
    if (fcntl(descriptor, F_GETPIPE_SZ) < kLargePipeBytes) {
      fcntl(descriptor, F_SETPIPE_SZ, kLargePipeBytes);
    }
  }
#endif
}
