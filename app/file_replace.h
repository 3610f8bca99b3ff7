#ifndef JTQ_APP_FILE_REPLACE_H_
#define JTQ_APP_FILE_REPLACE_H_

#include <string>

// Writing a FILE back, for `jtq --fix`: all or nothing. The only file of
// app/ that differs between platforms (file_replace_posix.cpp and
// file_replace_windows.cpp).

enum class jtqReplaceOutcome {
  Replaced,  // the file now holds the new text
  ReadOnly,  // the file is not writable: left as it was
  Changed,   // the file no longer holds what was read: left as it was
  Failed,    // writing or renaming failed (`reason` says why): left as it was
};

struct jtqReplaceResult {
  jtqReplaceOutcome outcome = jtqReplaceOutcome::Failed;
  std::string reason;  // for Failed: the system's words
};

// Replaces the contents of the regular file `path` (through a symbolic
// link, the file it names), which held `expected` when it was read, by
// `text`: a new file in the same folder, with the old one's permissions,
// written and flushed to the disk, then renamed over the old one, once the
// old one is seen to hold `expected` still. Whatever happens, the folder
// holds the old file or the new one, whole, and no new file is left
// behind; on POSIX, the signals that end a program wait until the rename
// is done.
jtqReplaceResult replaceFile(const std::string& path, const std::string& expected,
                             const std::string& text);

#endif  // JTQ_APP_FILE_REPLACE_H_
