/*
 * Classifies a path by what it names once symbolic links are followed, and puts each class into
 * words. The look-ups use the error-code forms of the filesystem calls, so a failed one comes back
 * as a kind instead of an exception. Size and time are taken only for a regular file.
 */
#include "text/regular_file.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

jtqFileKind fileKindOf(const char* name, jtqFileStamp& stamp) {
  // Cleared before any return, so a stamp the caller uses again can't keep old values.
  stamp = jtqFileStamp{};
  if (name == nullptr || name[0] == '\0') return jtqFileKind::Missing;
  std::error_code error;
  const fs::file_status status = fs::status(name, error);
  // Tested before the switch: with this error the status has no usable type and would end as
  // Other.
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
  // Set only after both look-ups succeed, so no half-filled stamp is marked known.
  stamp.known = true;
  stamp.size = size;
  stamp.changed = static_cast<std::int64_t>(changed.time_since_epoch().count());
  return jtqFileKind::Regular;
}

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
