#include "text/regular_file.h"

#ifdef _WIN32
#include <filesystem>
#include <system_error>
#else
#include <cerrno>
#include <sys/stat.h>
#endif

#ifdef _WIN32
namespace fs = std::filesystem;

jtqFileKind fileKindOf(const char* name, jtqFileStamp& stamp) {
  stamp = jtqFileStamp{};
  if (name == nullptr || name[0] == '\0') return jtqFileKind::Missing;
  std::error_code error;
  const fs::file_status status = fs::status(name, error);
  if (error == std::errc::too_many_symbolic_link_levels) return jtqFileKind::LinkLoop;
  switch (status.type()) {
    case fs::file_type::regular:
      break;
    case fs::file_type::not_found:
      return jtqFileKind::Missing;
    case fs::file_type::directory:
      return jtqFileKind::Directory;
    case fs::file_type::fifo:
      return jtqFileKind::Fifo;
    case fs::file_type::character:
    case fs::file_type::block:
      return jtqFileKind::Device;
    case fs::file_type::socket:
      return jtqFileKind::Socket;
    default:
      return jtqFileKind::Other;
  }
  const std::uintmax_t size = fs::file_size(name, error);
  if (error) return jtqFileKind::Other;
  const fs::file_time_type changed = fs::last_write_time(name, error);
  if (error) return jtqFileKind::Other;
  stamp.known = true;
  stamp.size = size;
  stamp.changed = static_cast<std::int64_t>(changed.time_since_epoch().count());
  return jtqFileKind::Regular;
}
#else
// One stat(2) of the name, following its links: what the file system
// library would find with its three look-ups (the kind, the size, the time
// of change), without the library's paths, which every run that reads a
// file would otherwise bring into memory. The time of change is in
// nanoseconds, as the open file's stamp is (text/text_source.cpp).
jtqFileKind fileKindOf(const char* name, jtqFileStamp& stamp) {
  stamp = jtqFileStamp{};
  if (name == nullptr || name[0] == '\0') return jtqFileKind::Missing;
  struct stat status {};
  if (::stat(name, &status) != 0) {
    // A missing name, a dangling link, or a path through a file that is no
    // directory: nothing by that name.
    if (errno == ENOENT || errno == ENOTDIR) return jtqFileKind::Missing;
    if (errno == ELOOP) return jtqFileKind::LinkLoop;
    return jtqFileKind::Other;
  }
  if (S_ISDIR(status.st_mode)) return jtqFileKind::Directory;
  if (S_ISFIFO(status.st_mode)) return jtqFileKind::Fifo;
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return jtqFileKind::Device;
  if (S_ISSOCK(status.st_mode)) return jtqFileKind::Socket;
  if (!S_ISREG(status.st_mode)) return jtqFileKind::Other;
#ifdef __APPLE__
  const struct timespec changed = status.st_mtimespec;
#else
  const struct timespec changed = status.st_mtim;
#endif
  stamp.known = true;
  stamp.size = static_cast<std::uintmax_t>(status.st_size);
  stamp.changed = static_cast<std::int64_t>(changed.tv_sec) * 1000000000 +
                  static_cast<std::int64_t>(changed.tv_nsec);
  return jtqFileKind::Regular;
}
#endif

std::string fileKindText(jtqFileKind kind) {
  switch (kind) {
    case jtqFileKind::Regular:
      return "a regular file";
    case jtqFileKind::Missing:
      return "no file";
    case jtqFileKind::LinkLoop:
      return "a loop of symbolic links";
    case jtqFileKind::Directory:
      return "a directory";
    case jtqFileKind::Fifo:
      return "a named pipe (FIFO)";
    case jtqFileKind::Device:
      return "a device";
    case jtqFileKind::Socket:
      return "a socket";
    case jtqFileKind::Other:
      break;
  }
  return "not a regular file";
}
