#ifndef JTQ_TEXT_WORD_STREAM_H_
#define JTQ_TEXT_WORD_STREAM_H_

#include <cstdint>
#include <string>

#include "text/text_source.h"

#include "text/word_scan.h"

// A text read as words: maximal runs of non-separator bytes (see
// text/word_scan.h), in text order. There is no quoting, no escaping and no
// comment; a word at the very end of the text counts even without a line
// end after it. Both the script and the mode source are read through one
// of these, from a file or from memory alike.
class jtqWordStream {
 public:
  // Opens `source` (a file afresh, relative names from the working
  // directory) and starts at its first word. Returns false, leaving the
  // stream closed, when it is a file that cannot be read as one (missing,
  // unreadable, or not a regular file: a directory, a named pipe, a device)
  // or no text at all. The opens of one file pair up as a count pass and
  // its read pass: the second of a pair also returns false when the file's
  // size or time of change is no longer what the first found (see
  // jtqTextReader::open).
  bool open(const jtqTextSource& source);

  bool isOpen() const { return reader.isOpen(); }

  // Closes the file; harmless when it is not open.
  void close();

  // True when reading the file failed (an input error such as EIO, not its
  // end) since open(). From that point the stream gives no more words, as
  // at the end of the file, so a pass asks this after its last word to tell
  // the two apart. False again after open() or close(). Costs one test of
  // the file's state; nothing on the per-word path.
  bool failed() const { return reader.failed(); }

  // Stores the next word in `word`, replacing what it held, and returns true;
  // at the end of the file, or on a read error, returns false and leaves
  // `word` unchanged. A read error that cuts a word short still gives the
  // part read; failed() tells.
  bool next(std::string& word);

  // How many words next() has stored since the file was opened; close()
  // keeps the figure, so that after a failed pass it still names the word
  // the pass stopped at (the last one stored).
  std::int64_t wordsRead() const { return stored; }

  // Passes over the words up to the end of the file, or until `limit` words
  // have been passed, and returns how many were passed, scanning a whole
  // buffer at a time. Where it stops short of the end, the stream stands at
  // or after the limit-th word, in no defined place; it is meant for a pass
  // that only counts.
  std::int64_t skipWords(std::int64_t limit);

 private:
  // Makes at least one unread byte available; false at the end of the file.
  bool fill();
  // Passes over separators up to the next word's first byte; false when the
  // file ends first.
  bool toWordStart();

  jtqTextReader reader;
  const char* data = nullptr;  // the piece of the text being read
  std::size_t position = 0;
  std::size_t end = 0;
  std::int64_t stored = 0;
};

#endif  // JTQ_TEXT_WORD_STREAM_H_
