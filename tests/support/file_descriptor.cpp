/*
 * Opens a path as a raw descriptor, through the C runtime on Windows and POSIX calls elsewhere. No
 * create flag is passed, so writing needs a file that already exists.
 */
#include "tests/support/file_descriptor.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef _WIN32
jtqFileDescriptor::jtqFileDescriptor(const std::string& path, Use use)
    : fd(_open(path.c_str(), (use == Use::Read ? _O_RDONLY : _O_WRONLY | _O_TRUNC) | _O_BINARY)) {}

jtqFileDescriptor::~jtqFileDescriptor() {
  if (fd >= 0) _close(fd);
}
#else
jtqFileDescriptor::jtqFileDescriptor(const std::string& path, Use use)
    : fd(::open(path.c_str(), use == Use::Read ? O_RDONLY : O_WRONLY | O_TRUNC)) {}

jtqFileDescriptor::~jtqFileDescriptor() {
  if (fd >= 0) ::close(fd);
}
#endif
