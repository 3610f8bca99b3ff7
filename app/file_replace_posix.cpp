#include "app/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

namespace fs = std::filesystem;

// The signals that end a program and can be caught.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};

// Holds the ending signals back while it lives; one that came meanwhile
// is delivered when it ends.
class jtqSignalsHeld {
 public:
  jtqSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kEndingSignals) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &before);
  }
  // Restores the mask found at construction rather than unblocking the set, so a signal the caller
  // had already blocked stays blocked.
  ~jtqSignalsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
  jtqSignalsHeld(const jtqSignalsHeld&) = delete;
  jtqSignalsHeld& operator=(const jtqSignalsHeld&) = delete;

 private:
  sigset_t before;
};

// Closes a descriptor when it ends, unless taken back.
class jtqDescriptor {
 public:
  explicit jtqDescriptor(int fd) : fd(fd) {}
  ~jtqDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  jtqDescriptor(const jtqDescriptor&) = delete;
  jtqDescriptor& operator=(const jtqDescriptor&) = delete;
  int get() const { return fd; }
  // Closes it now; false, with errno, when the close fails.
  bool close() {
    // The member is cleared before closing, so the destructor cannot close the same number a
    // second time.
    const int closing = fd;
    fd = -1;
    return ::close(closing) == 0;
  }

 private:
  int fd;
};

// write may take only part of the text, so the loop continues from `done`; an interrupted call is
// repeated. A return of zero sets no errno, so one is supplied for the caller's message.
bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

jtqWritable fileWritability(const fs::path& target, std::string& reason) {
  struct stat old;
  if (::stat(target.c_str(), &old) != 0) {
    reason = std::strerror(errno);
    return jtqWritable::Unknown;
  }
  // Read-only by its permissions even for the superuser, whom access()
  // lets write anything.
  if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0) {
    return jtqWritable::ReadOnly;
  }
  return jtqWritable::Yes;
}

std::string processNumber() { return std::to_string(::getpid()); }

bool writeNewFile(const fs::path& temporary, const fs::path& target, const std::string& text,
                  std::string& reason) {
  struct stat old;
  if (::stat(target.c_str(), &old) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  jtqDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    reason = std::strerror(errno);
    return false;
  }
  // Owner and group as they were, where allowed; the permissions always.
  if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) errno = 0;
  const bool written = writeAll(fd.get(), text) && ::fchmod(fd.get(), old.st_mode & 07777) == 0 &&
                       ::fsync(fd.get()) == 0;
  const int writeError = errno;
  const bool closed = fd.close();
  if (!written || !closed) {
    reason = std::strerror(written ? errno : writeError);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool renameOver(const fs::path& temporary, const fs::path& target, std::string& reason) {
  if (::rename(temporary.c_str(), target.c_str()) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

void runWithEndingSignalsHeld(const std::function<void()>& steps) {
  const jtqSignalsHeld held;
  steps();
}
