#ifndef JTQ_LSP_TEXT_LAYOUT_H_
#define JTQ_LSP_TEXT_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A position as the editor counts it: the line from 0 (ended by CR LF, LF
// or a lone CR) and the character within it in UTF-16 code units.
struct jtqEditorPosition {
  std::int64_t line = 0;
  std::int64_t character = 0;
};

// A range of the editor's positions.
struct jtqEditorRange {
  jtqEditorPosition start;
  jtqEditorPosition end;
};

// One word of a text: a maximal run of bytes that are no word separator,
// exactly as the load reads words.
struct jtqTextWord {
  std::size_t offset;  // of its first byte
  std::size_t length;  // in bytes, at least 1
};

// A document's text with its lines, in both ways of counting them: the
// check's (line feeds only, columns in bytes) and the editor's. Keeps a
// reference to `text`, which must outlive it and not change. Made in a few
// passes over the text that look for its line ends as memchr does and at
// eight bytes at a time for any beyond ASCII, and in one more for a text
// that holds some; the check's lines (line feeds) are found only as far
// as a question asks, so that placing the findings of a text's first lines
// reads no further. A position is then found in logarithmic time (the line
// by a binary search, the character from the nearest of the marks that
// count the UTF-16 units every kUnitStride bytes), so that placing every
// finding of a long line costs no more than placing them apart.
class jtqTextLayout {
 public:
  explicit jtqTextLayout(const std::string& text);

  // Bytes between two marks of the UTF-16 units counted before them.
  static constexpr std::size_t kUnitStride = 64;

  // The editor's position of byte `offset` (at most the text's size).
  jtqEditorPosition positionOf(std::size_t offset) const;

  // The byte offset of an editor's position; a character past its line's
  // end gives the line's end, a line past the text the text's end. Reads
  // the line up to the position.
  std::size_t offsetOf(const jtqEditorPosition& position) const;

  // The byte offset of the check's place: `line` from 1 counting line
  // feeds, `column` from 1 in bytes; clamped to the line's end and to the
  // text.
  std::size_t offsetOfPlace(std::int64_t line, std::int64_t column) const;

  // The editor's range from the check's place (`line` and `column` as for
  // offsetOfPlace) to `length` bytes after it (none when not positive):
  // positionOf of both ends. In constant time when the text's lines are
  // the same both ways of counting them (no lone CR ends one) and the
  // range ends on the line where it starts, as a word's does.
  jtqEditorRange rangeOfPlace(std::int64_t line, std::int64_t column, std::int64_t length) const;

  // The text's words, in order.
  std::vector<jtqTextWord> words() const;

  // Finds every line of the text now rather than as questions ask for
  // them: no later question changes the layout, so that several threads
  // may then ask theirs at once.
  void findEveryLine() const;

  // The index in words() of the word that holds byte `offset` or ends just
  // before it, or -1 when there is none.
  static std::int64_t wordAt(const std::vector<jtqTextWord>& words, std::size_t offset);

 private:
  // The UTF-16 units of the text's bytes before byte `offset`.
  std::uint64_t unitsBefore(std::size_t offset) const;

  // Where the editor's lines start; when they are the check's, only those
  // found so far (see feedLinesThrough).
  const std::vector<std::size_t>& editorLines() const {
    return sameLines ? feedLineStarts : editorLineStarts;
  }

  // Finds the start of the check's next line; false when every one is
  // found.
  bool findNextFeedLine() const;
  // Finds the check's lines until `count` are known, or all.
  void feedLinesUpTo(std::size_t count) const;
  // Finds the check's lines until every one that starts at or before byte
  // `offset` is known.
  void feedLinesThrough(std::size_t offset) const;

  const std::string& text;
  bool ascii = true;                     // every byte is one unit: no marks needed
  bool sameLines = true;                 // no lone CR: the editor's lines are the check's
  std::vector<std::uint64_t> unitMarks;  // units before byte k * kUnitStride
  std::vector<std::size_t> editorLineStarts;  // the editor's lines, when not the check's
  // The check's lines found so far, and whether they are all: found as
  // questions ask for them, which leaves every answer as if all were found
  // at once.
  mutable std::vector<std::size_t> feedLineStarts;
  mutable bool allFeedLines = false;
};

#endif  // JTQ_LSP_TEXT_LAYOUT_H_
