#ifndef JTQ_TEXT_LINE_INDEX_H_
#define JTQ_TEXT_LINE_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/text_source.h"

// A byte's place in a text: its line and its column, both from 1, the
// column in bytes from the line's first byte (a tab is one).
struct jtqLinePlace {
  std::int64_t line = 1;
  std::int64_t column = 1;
};

// Where each line of one text begins, so that the line and column of any
// byte offset are found in logarithmic time, and a line's bytes without a
// pass over the text. Made once for each text (each version of a
// document) and asked as often as needed; it keeps nothing of the text
// but two figures a line, and offsets beyond the text are clamped to its
// end.
//
// Two ways of counting lines: by line feeds alone, as the check places its
// findings (a carriage return before a line feed belongs to the line end,
// a lone one to its line), or as an editor counts them, ended by CR LF, a
// lone LF or a lone CR.
class jtqLineIndex {
 public:
  enum class Ends { LineFeeds, AnyEnd };

  // The index of an empty text: one line, empty.
  explicit jtqLineIndex(Ends ends = Ends::LineFeeds);

  // The index of `size` bytes at `data`, or of `text`.
  jtqLineIndex(const char* data, std::size_t size, Ends ends = Ends::LineFeeds);
  explicit jtqLineIndex(const std::string& text, Ends ends = Ends::LineFeeds);

  // The index of `source` as its bytes are stored (a file read in binary);
  // a text that cannot be read gives the index of an empty text, and
  // `readable`, when given, is set to whether it could.
  static jtqLineIndex ofSource(const jtqTextSource& source, Ends ends = Ends::LineFeeds,
                               bool* readable = nullptr);

  // Takes the next `size` bytes of a text given in pieces, then finish()
  // once at its end. The constructors from bytes do both.
  void add(const char* data, std::size_t size);
  void finish();

  Ends ends() const { return kind; }

  // The bytes indexed.
  std::size_t size() const { return total; }

  // How many lines the text has: one more than its line ends.
  std::int64_t lineCount() const { return static_cast<std::int64_t>(starts.size()); }

  // The line (from 1) that holds byte `offset`; a line end belongs to the
  // line it ends.
  std::int64_t lineOf(std::size_t offset) const;

  // The line and column of byte `offset`.
  jtqLinePlace placeOf(std::size_t offset) const;

  // The offset of the first byte of line `line` (from 1); clamped to the
  // lines there are.
  std::size_t lineStart(std::int64_t line) const;

  // The offset just after the last byte of line `line` that is not its
  // line end; clamped as lineStart.
  std::size_t lineEnd(std::int64_t line) const;

  // The offset of line `line`, column `column` (both from 1), clamped to
  // the line's end.
  std::size_t offsetOf(std::int64_t line, std::int64_t column) const;

 private:
  std::size_t lineAt(std::int64_t line) const;

  Ends kind;
  std::vector<std::size_t> starts;      // of each line
  std::vector<unsigned char> endBytes;  // of each line's end: 0 (the last), 1 or 2
  std::size_t total = 0;
  bool afterCarriageReturn = false;  // the last byte given was a CR
};

#endif  // JTQ_TEXT_LINE_INDEX_H_
