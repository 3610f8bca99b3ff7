#ifndef JTQ_APP_FILE_REPLACE_H_
#define JTQ_APP_FILE_REPLACE_H_

#include <filesystem>
#include <functional>
#include <string>

// Writing a FILE back, for `jtq --fix`: all or nothing. The steps and their
// order are the same on every platform (file_replace.cpp); the platform's
// half (file_replace_posix.cpp or file_replace_windows.cpp, chosen by the
// build) supplies the system calls that differ, declared at the end.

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

// What a platform provides.

// Whether a file may be written over.
enum class jtqWritable {
  Yes,
  ReadOnly,
  Unknown,  // it cannot be told (the file is missing, say): `reason` says why
};

// Whether the file `target` (a path past any symbolic link) may be written.
jtqWritable fileWritability(const std::filesystem::path& target, std::string& reason);

// This process's number, which no other running process holds: it makes
// the name of the new file this run's own.
std::string processNumber();

// Writes `text` as the new file `temporary`, beside `target` and not there
// yet, with `target`'s permissions where the platform keeps them, and
// flushes it to the disk. On failure false, with the system's words in
// `reason`, and no partly written file is left at `temporary`.
bool writeNewFile(const std::filesystem::path& temporary, const std::filesystem::path& target,
                  const std::string& text, std::string& reason);

// Renames `temporary` over `target` in one step; false, with the system's
// words in `reason`, when that fails.
bool renameOver(const std::filesystem::path& temporary, const std::filesystem::path& target,
                std::string& reason);

// Runs `steps` with the signals that end a program held back, where the
// platform has them; one that came meanwhile is delivered after.
void runWithEndingSignalsHeld(const std::function<void()>& steps);

#endif  // JTQ_APP_FILE_REPLACE_H_
