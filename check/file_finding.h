#ifndef JTQ_CHECK_FILE_FINDING_H_
#define JTQ_CHECK_FILE_FINDING_H_

#include <string>

#include "check/finding_table.h"
#include "text/text_source.h"

// Why a text that a pass could not open was refused, for its finding.
struct jtqFileFinding {
  // NoSuchFile, DirectoryFile, NotAFile (a named pipe, a device, a socket,
  // a loop of symbolic links) or UnreadableFile.
  jtqFindingId id;
  // For NotAFile, what the name stands for in words ("a named pipe
  // (FIFO)"); else empty.
  std::string kind;
};

jtqFileFinding fileFindingOf(const jtqTextSource& source);

#endif  // JTQ_CHECK_FILE_FINDING_H_
