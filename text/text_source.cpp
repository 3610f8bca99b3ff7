#include "text/text_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Large reads keep the per-word cost to a table look-up per byte.
constexpr std::size_t kReadSize = 1 << 16;
// The least piece a file is read in, for a file whose size is no guide
// (one that says it is empty and still gives bytes, or one still growing).
constexpr std::size_t kLeastReadSize = 1 << 12;

// The size of the pieces that a file of `size` bytes is read in: the whole
// file and the byte that finds its end, within the two bounds above. A
// small file (a mode source, a short script) costs no more than itself.
std::size_t pieceSizeFor(std::uintmax_t size) {
  if (size >= kReadSize) return kReadSize;
  return std::max(static_cast<std::size_t>(size) + 1, kLeastReadSize);
}

// How many bytes of `text` a file of those bytes gives when read as text.
// On Windows the C runtime ends a file read as text at its first Ctrl-Z
// (its line ends change too, which no word and no word's column notices);
// elsewhere a file reads as it is stored.
std::size_t textLength(const std::string& text, jtqTextReader::Mode mode) {
#ifdef _WIN32
  if (mode == jtqTextReader::Mode::Text) {
    const std::size_t stop = text.find('\x1a');
    if (stop != std::string::npos) return stop;
  }
#else
  (void)mode;
#endif
  return text.size();
}
}  // namespace

jtqTextSource jtqTextSource::file(std::string path) {
  jtqTextSource source;
  source.kind = Kind::File;
  source.label = std::move(path);
  return source;
}

jtqTextSource jtqTextSource::memory(std::string text, std::string name) {
  return memory(std::make_shared<const std::string>(std::move(text)), std::move(name));
}

jtqTextSource jtqTextSource::memory(std::shared_ptr<const std::string> text, std::string name) {
  jtqTextSource source;
  source.kind = Kind::Memory;
  source.label = std::move(name);
  source.held = text ? std::move(text) : std::make_shared<const std::string>();
  return source;
}

jtqFileKind jtqTextSource::kindOf() const {
  if (kind == Kind::Memory) return jtqFileKind::Regular;
  if (kind == Kind::None) return jtqFileKind::Missing;
  jtqFileStamp stamp;
  return fileKindOf(label.c_str(), stamp);
}

jtqTextSource::Failure jtqTextSource::whyNotOpened() const {
  if (kind == Kind::Memory) return Failure::None;
  switch (kindOf()) {
    case jtqFileKind::Missing:
      return Failure::Missing;
    case jtqFileKind::Directory:
      return Failure::Directory;
    case jtqFileKind::LinkLoop:
      return Failure::LinkLoop;
    case jtqFileKind::Fifo:
    case jtqFileKind::Device:
    case jtqFileKind::Socket:
      return Failure::NotAFile;
    case jtqFileKind::Regular:
    case jtqFileKind::Other:
      break;
  }
  return Failure::Unreadable;
}

#ifdef _WIN32
bool jtqTextReader::openFile(const std::string& name, Mode mode, jtqFileStamp& found) {
  // Only a regular file is read: a directory opens as a stream on some
  // systems and then reads as empty, a device could give bytes without end.
  if (fileKindOf(name.c_str(), found) != jtqFileKind::Regular) return false;
  file.open(name, mode == Mode::Binary ? std::ios::in | std::ios::binary : std::ios::in);
  if (!file.is_open()) return false;
  file.clear();
  return true;
}

bool jtqTextReader::failed() const { return file.bad(); }
#else
bool jtqTextReader::openFile(const std::string& name, Mode, jtqFileStamp& found) {
  // Looked at by name first, so that a device is never opened at all; then
  // opened without waiting (a named pipe put in the file's place meanwhile
  // opens at once instead of waiting for a writer) and the open file looked
  // at again, so that what is read is what was checked.
  if (fileKindOf(name.c_str(), found) != jtqFileKind::Regular) return false;
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return false;
  }
  found = jtqFileStamp{};
  found.known = true;
  found.size = static_cast<std::uintmax_t>(status.st_size);
#ifdef __APPLE__
  const struct timespec changed = status.st_mtimespec;
#else
  const struct timespec changed = status.st_mtim;
#endif
  found.changed = static_cast<std::int64_t>(changed.tv_sec) * 1000000000 +
                  static_cast<std::int64_t>(changed.tv_nsec);
  descriptor.reset(fd);
  readError = false;
  atEnd = false;
  return true;
}

bool jtqTextReader::failed() const { return readError; }

jtqTextReader::jtqDescriptor& jtqTextReader::jtqDescriptor::operator=(jtqDescriptor&& other) noexcept {
  if (this != &other) {
    reset(other.fd);
    other.fd = -1;
  }
  return *this;
}

void jtqTextReader::jtqDescriptor::reset(int value) {
  if (fd >= 0) ::close(fd);
  fd = value;
}
#endif

bool jtqTextReader::open(const jtqTextSource& source, Mode mode) {
  close();
  lastChanged = false;
  if (source.inMemory()) {
    memory = source.held;
    memoryLength = textLength(*memory, mode);
    memoryGiven = false;
    opened = true;
    return true;
  }
  const std::string& name = source.name();
  if (!source.isFile() || name.empty()) return false;
  jtqFileStamp now;
  if (!openFile(name, mode, now)) return false;
  // The second open of a pair must find the file that the first one read.
  if (stamp.known && stampedName == name) {
    const bool same = now == stamp;
    stamp = jtqFileStamp{};
    if (!same) {
      close();
      lastChanged = true;
      return false;
    }
  } else {
    stampedName = name;
    stamp = now;
  }
  buffer.resize(pieceSizeFor(now.size));
  opened = true;
  return true;
}

void jtqTextReader::close() {
#ifdef _WIN32
  if (file.is_open()) file.close();
  file.clear();
#else
  descriptor.reset();
  readError = false;
  atEnd = false;
#endif
  // The buffer goes with its pass: a reader kept between passes (the
  // script's, the mode's) holds no piece of a file it is done with.
  std::vector<char>().swap(buffer);
  memory.reset();
  memoryLength = 0;
  memoryGiven = false;
  opened = false;
}

bool jtqTextReader::read(const char*& data, std::size_t& size) {
  if (!opened) return false;
  if (memory) {
    if (memoryGiven || memoryLength == 0) return false;
    memoryGiven = true;
    data = memory->data();
    size = memoryLength;
    return true;
  }
#ifdef _WIN32
  if (!file) return false;
  file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  const auto got = static_cast<std::size_t>(file.gcount());
#else
  if (descriptor.get() < 0 || atEnd || readError) return false;
  // A whole piece, as a stream reads it: up to its size or to the end of
  // the file, which a piece shorter than the size has met.
  std::size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t count = ::read(descriptor.get(), buffer.data() + got, buffer.size() - got);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      readError = true;
      break;
    }
    if (count == 0) {
      atEnd = true;
      break;
    }
    got += static_cast<std::size_t>(count);
  }
#endif
  if (got == 0) return false;
  data = buffer.data();
  size = got;
  return true;
}
