/*
 * Translates the reason why a text source did not open into the finding to report, asking for the
 * file's kind only where the message names it.
 */
#include "check/file_finding.h"

#include "text/regular_file.h"

jtqFileFinding fileFindingOf(const jtqTextSource& source) {
  switch (source.whyNotOpened()) {
    case jtqTextSource::Failure::Missing:
      return {jtqFindingId::NoSuchFile, ""};
    case jtqTextSource::Failure::Directory:
      return {jtqFindingId::DirectoryFile, ""};
    case jtqTextSource::Failure::NotAFile:
    case jtqTextSource::Failure::LinkLoop:
      return {jtqFindingId::NotAFile, fileKindText(source.kindOf())};
    // Both share the general answer after the switch.
    case jtqTextSource::Failure::None:
    case jtqTextSource::Failure::Unreadable:
      break;
  }
  return {jtqFindingId::UnreadableFile, ""};
}
