#include "check/file_finding.h"

#include "text/regular_file.h"

jtqFileFinding fileFindingOf(const std::string& path) {
  jtqFileStamp stamp;
  const jtqFileKind kind = fileKindOf(path.c_str(), stamp);
  switch (kind) {
    case jtqFileKind::Missing:
      return {jtqFindingId::NoSuchFile, ""};
    case jtqFileKind::Directory:
      return {jtqFindingId::DirectoryFile, ""};
    case jtqFileKind::LinkLoop:
    case jtqFileKind::Fifo:
    case jtqFileKind::Device:
    case jtqFileKind::Socket:
      return {jtqFindingId::NotAFile, fileKindText(kind)};
    case jtqFileKind::Regular:
    case jtqFileKind::Other:
      break;
  }
  return {jtqFindingId::UnreadableFile, ""};
}
