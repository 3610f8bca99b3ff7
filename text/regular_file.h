#ifndef JTQ_TEXT_REGULAR_FILE_H_
#define JTQ_TEXT_REGULAR_FILE_H_

// Only regular files are read: a named pipe, a device, a socket or a
// directory could block a pass or give it words without end, so each is
// refused before it is opened, with the reason.

#include <cstdint>
#include <string>

// What a name stands for, after following its symbolic links.
enum class jtqFileKind {
  Regular,    // a file to read
  Missing,    // nothing by that name (or a dangling link)
  LinkLoop,   // its symbolic links lead round in a loop
  Directory,
  Fifo,       // a named pipe
  Device,     // a character or block device
  Socket,
  Other,      // anything else, or a name that cannot be looked up
};

// The size and the time of last change of a regular file, as its first
// pass found them; a second pass that finds others reads another file.
struct jtqFileStamp {
  bool known = false;
  std::uintmax_t size = 0;
  std::int64_t changed = 0;  // in the file system's own ticks

  bool operator==(const jtqFileStamp& other) const {
    return known == other.known && size == other.size && changed == other.changed;
  }
  bool operator!=(const jtqFileStamp& other) const { return !(*this == other); }
};

// What `name` stands for; when it is a regular file, its stamp in `stamp`
// (else `stamp` is left unknown).
jtqFileKind fileKindOf(const char* name, jtqFileStamp& stamp);

// The kind in words, for a finding: "a named pipe (FIFO)", "a device" ...
std::string fileKindText(jtqFileKind kind);

#endif  // JTQ_TEXT_REGULAR_FILE_H_
