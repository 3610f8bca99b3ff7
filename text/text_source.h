#ifndef JTQ_TEXT_TEXT_SOURCE_H_
#define JTQ_TEXT_TEXT_SOURCE_H_

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
  // that is not there, a directory, or one that exists but cannot be read.
  // A text in memory always opens; no text at all is Missing.
  enum class Failure { None, Missing, Directory, Unreadable };
  Failure whyNotOpened() const;

 private:
  friend class jtqTextReader;
  enum class Kind { None, File, Memory };
  Kind kind = Kind::None;
  std::string label;
  std::shared_ptr<const std::string> held;
};

// The bytes of a text source, read from its start in large pieces. A file
// is opened when the reader opens and closed when it closes; a text in
// memory is given whole, in one piece.
class jtqTextReader {
 public:
  // How a file's bytes are read: as text (a run's words, and their places,
  // as the C runtime gives them) or as they are stored (the lines a
  // diagnostic quotes). A text in memory is the same either way.
  enum class Mode { Text, Binary };

  // Opens `source` at its first byte. False, the reader closed, when it is
  // a file that is missing, unreadable or a directory, or no text at all.
  bool open(const jtqTextSource& source, Mode mode = Mode::Text);

  bool isOpen() const { return opened; }

  // Closes the file, if any; harmless when not open.
  void close();

  // Gives the next bytes, at least one, in `data` and `size`, valid until
  // the next call; false at the end of the text or after a read error.
  bool read(const char*& data, std::size_t& size);

  // True when reading the file failed (an input error such as EIO, not
  // its end) since open(). False again after open() or close().
  bool failed() const { return file.bad(); }

 private:
  std::ifstream file;
  std::vector<char> buffer;
  std::shared_ptr<const std::string> memory;  // shared with the source
  std::size_t memoryLength = 0;
  bool opened = false;
  bool memoryGiven = false;
};

#endif  // JTQ_TEXT_TEXT_SOURCE_H_
