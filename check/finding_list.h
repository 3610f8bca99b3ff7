#ifndef JTQ_CHECK_FINDING_LIST_H_
#define JTQ_CHECK_FINDING_LIST_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "check/finding_table.h"

// What the script check finds, as records: the program's own text output
// of `jtq --check` is written from these, the language server's
// diagnostics and `--fix`'s repairs are read from them.

// A place in a file: line and column from 1, the column in bytes (a tab is
// one); `length` is the length in bytes of the word there, or of the part
// of it meant (0: the file as a whole at line 1, column 1, or a point
// between two bytes, where a fix inserts).
struct jtqSourcePlace {
  std::string file;
  std::int64_t line = 1;
  std::int64_t column = 1;
  std::int64_t length = 0;
};

enum class jtqSeverity { Error, Warning };

// A related place: where a run noticed a mistake made elsewhere, or the
// other half of a pair.
struct jtqCheckNote {
  jtqSourcePlace place;
  std::string text;
};

// One edit of a repair: replace `place.length` bytes at `place` by `text`
// (length 0: insert `text` there).
struct jtqFixEdit {
  jtqSourcePlace place;
  std::string text;
};

// A finding with all its texts made: what a reader of the list is given.
struct jtqCheckFinding {
  jtqSeverity severity = jtqSeverity::Error;
  std::string code;  // stable, e.g. "missing-cend", "hidden-entry"; see the finding table
  jtqSourcePlace place;
  std::string message;  // without "error:" and without the [code]
  std::vector<jtqCheckNote> notes;
  std::vector<jtqFixEdit> fix;  // a certain repair (all edits together), or empty
};

// The numbers that a compact finding's texts are made from (see
// check/compact_texts.h): words of the script, by their index in the words
// that the list keeps, and a clock time.
struct jtqFindingWords {
  std::int32_t word = -1;   // the word it stands at
  std::int32_t other = -1;  // another word its texts name; where a note stands, there
  std::int32_t hour = 0;
  std::int32_t minute = 0;
};

// A line and column without a file: see jtqSourcePlace.
struct jtqPlaceInFile {
  std::int64_t line = 1;
  std::int64_t column = 1;
  std::int64_t length = 0;
};

// A compact finding as the list keeps it (see jtqFindingList::pushCompact):
// its kind, the numbers its texts are made from, its place in the script
// and, for a kind that has a note, the note's.
struct jtqCompactFinding {
  jtqFindingId id = jtqFindingId::NoReport;
  jtqFindingWords words;
  jtqPlaceInFile place;
  jtqPlaceInFile notePlace;
};

// The findings of one check, in their order. Most findings are kept whole;
// those of the kinds that can come once an entry, a quarter million in a
// big script, are kept compact, as a kind, two places in the script and
// jtqFindingWords, with the script's words shared by all of them, and
// their texts are made only when a finding is read. Reading gives every
// finding whole, the same either way.
class jtqFindingList {
 public:
  std::size_t size() const { return records.size(); }
  bool empty() const { return records.empty(); }
  void clear();

  // Room for `count` findings in all.
  void reserve(std::size_t count) { records.reserve(count); }

  // The finding at `i`, made whole.
  jtqCheckFinding operator[](std::size_t i) const;
  jtqCheckFinding front() const { return (*this)[0]; }

  // The same made over `into`, whose strings and lists keep their memory:
  // a reader of every finding in turn makes no allocation for most.
  void get(std::size_t i, jtqCheckFinding& into) const;

  // Whether the finding at `i` is kept compact with the texts that
  // check/compact_texts.h makes from it and compactWords() (no
  // replaceInTexts() has changed them): then `into` is its record, its
  // places in the file compactFile(), for a writer that makes its texts
  // straight where they go. Otherwise, false: read it with get().
  bool getCompact(std::size_t i, jtqCompactFinding& into) const;

  // The script's words that compact findings name (keepWords()), and the
  // name of the file their places lie in; empty before keepWords().
  const std::vector<std::string>& compactWords() const;
  const std::string& compactFile() const { return scriptName; }

  // Adds `finding`, kept whole, at the end or at the front.
  void push_back(jtqCheckFinding finding);
  void prepend(jtqCheckFinding finding);
  void prepend(std::vector<jtqCheckFinding> findings);

  // Adds a compact finding of kind `id` at the end: placed at `place` in
  // the script, its note (for a kind that has one) at `notePlace`, its
  // texts made from `words` and the words given to keepWords(), which
  // must come first. A place whose line, column or length needs more than
  // 32 bits, or a clock time beyond what a record holds (an hour from 0 to
  // 65535, a minute from 0 to 255), makes the finding whole at once, the
  // same finding.
  void pushCompact(jtqFindingId id, const jtqFindingWords& words, const jtqPlaceInFile& place,
                   const jtqPlaceInFile& notePlace) {
    // The usual finding, added where it is asked, once a finding, and
    // made in its room: made apart, its narrow numbers would be stored
    // one by one and read back as one.
    if (fits(place) && fits(notePlace) && fits(id, words)) {
      jtqRecord& record = records.emplace_back();
      record.id = static_cast<std::uint8_t>(id);
      record.minute = static_cast<std::uint8_t>(words.minute);
      record.hour = static_cast<std::uint16_t>(words.hour);
      record.word = words.word;
      record.other = words.other;
      record.place = compacted(place);
      record.notePlace = compacted(notePlace);
      return;
    }
    pushWhole(id, words, place, notePlace);
  }

  // Gives the compact finding at `i` its place (`note`: its note's place)
  // in place of the one it was added with, for a reader that finds the
  // places after the findings. A place whose line, column or length needs
  // more than 32 bits makes the finding whole, the same finding.
  void placeCompact(std::size_t i, bool note, const jtqPlaceInFile& place) {
    // The usual finding, still compact, and its place in 32 bits a number:
    // stored here, where it is asked, once a word of each finding.
    jtqRecord& record = records[i];
    if (!record.whole() && fits(place)) {
      (note ? record.notePlace : record.place) = compacted(place);
      return;
    }
    placeApart(i, note, place);
  }

  // Puts `finding` in the place of the finding at `i`, one kept whole.
  void replaceWhole(std::size_t i, jtqCheckFinding finding);

  // The script's words that compact findings name, and the name of the
  // script that their places lie in.
  void keepWords(std::shared_ptr<const std::vector<std::string>> words, std::string scriptName);

  // Every `from` in the messages and notes, made already or made later,
  // becomes `to`.
  void replaceInTexts(const std::string& from, const std::string& to);

  // Every place in the file named `from` is named `to`.
  void renameFile(const std::string& from, const std::string& to);

  // Iterates the findings, each made whole.
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = jtqCheckFinding;
    using difference_type = std::ptrdiff_t;
    using pointer = const jtqCheckFinding*;
    using reference = jtqCheckFinding;

    const_iterator(const jtqFindingList& list, std::size_t at) : list(&list), at(at) {}
    jtqCheckFinding operator*() const { return (*list)[at]; }
    const_iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return at == other.at; }
    bool operator!=(const const_iterator& other) const { return at != other.at; }

   private:
    const jtqFindingList* list;
    std::size_t at;
  };
  const_iterator begin() const { return const_iterator(*this, 0); }
  const_iterator end() const { return const_iterator(*this, records.size()); }

 private:
  // How many findings ahead a read asks for the words it will need.
  static constexpr std::size_t kReadAhead = 16;
  void prefetchWords(std::size_t i) const;
  // A place of a compact finding in 32 bits a number.
  struct jtqCompactPlace {
    std::uint32_t line;
    std::uint32_t column;
    std::uint32_t length;
  };
  static bool fits(const jtqPlaceInFile& place) {
    constexpr std::int64_t most = std::numeric_limits<std::uint32_t>::max();
    return place.line >= 0 && place.line <= most && place.column >= 0 && place.column <= most &&
           place.length >= 0 && place.length <= most;
  }
  // placeCompact() of a finding kept whole, or made whole by `place`.
  void placeApart(std::size_t i, bool note, const jtqPlaceInFile& place);
  // Defined here, so that each is made where it is used: made by a call,
  // the record's three numbers would be stored apart and read back as one.
  static jtqCompactPlace compacted(const jtqPlaceInFile& place) {
    return {static_cast<std::uint32_t>(place.line), static_cast<std::uint32_t>(place.column),
            static_cast<std::uint32_t>(place.length)};
  }
  static jtqPlaceInFile widened(const jtqCompactPlace& place) {
    return {place.line, place.column, place.length};
  }
  // Makes over `into` the compact finding of `id`, `words` at `place`,
  // its note at `notePlace`.
  void makeWhole(jtqFindingId id, const jtqFindingWords& words, const jtqPlaceInFile& place,
                 const jtqPlaceInFile& notePlace, jtqCheckFinding& into) const;
  // A finding as the list keeps it, in 36 bytes, a quarter million of them
  // in a big script: a compact one's kind, its numbers (the clock time in
  // 8 and 16 bits) and its two places; or, with the kind kWholeRecord, the
  // index in `wholes` of one kept whole, in `place.line`.
  static constexpr std::uint8_t kWholeRecord = 0xFF;
  struct jtqRecord {
    std::uint8_t id;
    std::uint8_t minute;
    std::uint16_t hour;
    std::int32_t word;
    std::int32_t other;
    jtqCompactPlace place;
    jtqCompactPlace notePlace;
    bool whole() const { return id == kWholeRecord; }
    std::size_t wholeIndex() const { return place.line; }
    jtqFindingId kind() const { return static_cast<jtqFindingId>(id); }
    jtqFindingWords words() const { return {word, other, hour, minute}; }
  };
  // A record of the whole finding wholes[index].
  static jtqRecord wholeRecord(std::size_t index);
  // Whether a compact finding of `id` with `words` fits a record.
  static bool fits(jtqFindingId id, const jtqFindingWords& words) {
    return static_cast<int>(id) >= 0 && static_cast<int>(id) < kWholeRecord && words.hour >= 0 &&
           words.hour <= std::numeric_limits<std::uint16_t>::max() && words.minute >= 0 &&
           words.minute <= std::numeric_limits<std::uint8_t>::max();
  }
  // pushCompact() of a finding that no record holds: made whole at once.
  void pushWhole(jtqFindingId id, const jtqFindingWords& words, const jtqPlaceInFile& place,
                 const jtqPlaceInFile& notePlace);
  std::vector<jtqRecord> records;
  std::vector<jtqCheckFinding> wholes;
  std::shared_ptr<const std::vector<std::string>> scriptWords;
  std::string scriptName;
  std::vector<std::pair<std::string, std::string>> replacements;
};

#endif  // JTQ_CHECK_FINDING_LIST_H_
