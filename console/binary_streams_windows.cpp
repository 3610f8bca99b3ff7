#include "console/binary_streams.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

void useBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

// A pipe's buffer is set by whoever makes it.
void enlargeStandardPipes() {}
void enlargeStandardErrorPipe() {}
