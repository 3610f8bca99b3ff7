#ifndef JTQ_TEXT_TEXT_SOURCE_H_
#define JTQ_TEXT_TEXT_SOURCE_H_

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "text/regular_file.h"

// A text with a name: either a file, opened afresh by every reading of it,
// so that each pass over it sees the file as it is then, or a text held in
// memory (an editor's unsaved text), read as it is. Every reader of a
// script or a mode source reads through one of these, so the run, the
// check and the language server read the same bytes the same way.
//
// Cheap to copy: a file is its name, a text in memory is shared.
class jtqTextSource {
 public:
  // No text at all: it cannot be opened. For a mode whose link has not
  // been accepted.
  jtqTextSource() = default;

  // The file `path` (a relative name from the working directory).
  static jtqTextSource file(std::string path);

  // The text `text`, named `name` where a reader names it.
  static jtqTextSource memory(std::string text, std::string name = "");
  static jtqTextSource memory(std::shared_ptr<const std::string> text, std::string name = "");

  bool isFile() const { return kind == Kind::File; }
  bool inMemory() const { return kind == Kind::Memory; }

  // The file's name, or the memory text's.
  const std::string& name() const { return label; }

  // The text in memory; null for a file or for no text.
  const std::string* text() const { return held.get(); }

  // Why the text cannot be opened, asked after an open that failed: a file
  // that is not there, a directory, a name that is no regular file (a named
  // pipe, a device, a socket), symbolic links that lead round in a loop, or
  // a file that exists but cannot be read. A text in memory always opens;
  // no text at all is Missing.
  enum class Failure { None, Missing, Directory, NotAFile, LinkLoop, Unreadable };
  Failure whyNotOpened() const;

  // What a file's name stands for, after following its links; a text in
  // memory is always Regular, no text at all is Missing.
  jtqFileKind kindOf() const;

 private:
  friend class jtqTextReader;
  enum class Kind { None, File, Memory };
  Kind kind = Kind::None;
  std::string label;
  std::shared_ptr<const std::string> held;
};

// The bytes of a text source, read from its start in large pieces. A file
// is opened when the reader opens and closed when it closes, and read in
// pieces of up to 64 KiB, none larger than the file and its end need; the
// buffer of the pieces is freed when the reader closes. A text in memory is
// given whole, in one piece.
class jtqTextReader {
 public:
  // How a file's bytes are read: as text (a run's words, and their places,
  // as the C runtime gives them) or as they are stored (the lines a
  // diagnostic quotes). A text in memory is the same either way.
  enum class Mode { Text, Binary };

  // Opens `source` at its first byte. False, the reader closed, when it is
  // a file that is missing, unreadable or not a regular file (a directory,
  // a named pipe, a device, a socket: each could block a pass or give it
  // bytes without end, so each is refused before a byte is read), or no
  // text at all. A text in memory is always regular and never changes.
  //
  // The opens of one file by one reader pair up as a count pass and its
  // read pass: the second of a pair also returns false when the file's
  // size or time of change is no longer what the first found, since it
  // would read another text. changed() then tells.
  bool open(const jtqTextSource& source, Mode mode = Mode::Text);

  // True when the last open() failed because the file was not the one that
  // the first open of its pair found.
  bool changed() const { return lastChanged; }

  bool isOpen() const { return opened; }

  // Closes the file, if any; harmless when not open.
  void close();

  // Gives the next bytes, at least one, in `data` and `size`, valid until
  // the next call; false at the end of the text or after a read error.
  bool read(const char*& data, std::size_t& size);

  // True when reading the file failed (an input error such as EIO, not
  // its end) since open(). False again after open() or close().
  bool failed() const;

 private:
  // Opens the file `name`, a regular file, and gives its stamp; false, with
  // nothing open, when it cannot be opened or is no regular file.
  bool openFile(const std::string& name, Mode mode, jtqFileStamp& stamp);

#ifdef _WIN32
  std::ifstream file;
#else
  // A file descriptor that is closed when it is replaced or its owner
  // ends: moved with the reader, never copied, so that no reader leaves
  // its file open behind it.
  class jtqDescriptor {
   public:
    jtqDescriptor() = default;
    ~jtqDescriptor() { reset(); }
    jtqDescriptor(jtqDescriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
    jtqDescriptor& operator=(jtqDescriptor&& other) noexcept;
    jtqDescriptor(const jtqDescriptor&) = delete;
    jtqDescriptor& operator=(const jtqDescriptor&) = delete;
    // Closes the descriptor held, if any, and holds `value` (-1: none).
    void reset(int value = -1);
    int get() const { return fd; }

   private:
    int fd = -1;
  };
  jtqDescriptor descriptor;
  bool readError = false;
  bool atEnd = false;
#endif
  std::vector<char> buffer;
  std::shared_ptr<const std::string> memory;  // shared with the source
  std::size_t memoryLength = 0;
  bool opened = false;
  bool memoryGiven = false;
  bool lastChanged = false;
  std::string stampedName;  // the first open of a pair: its file's name
  jtqFileStamp stamp;       // and what it found
};

#endif  // JTQ_TEXT_TEXT_SOURCE_H_
