#ifndef JTQ_REPAIR_WORD_COPY_H_
#define JTQ_REPAIR_WORD_COPY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where a word of a repaired copy came from in the original words: a word,
// a part of one, or the point just after one (for a word that a repair
// inserted).
struct jtqWordOrigin {
  std::int64_t word = 0;     // index in the original words
  std::int64_t offset = 0;   // bytes into it where the part begins
  std::int64_t length = -1;  // bytes of the part; -1: up to the word's end
  bool atEnd = false;        // the point just after the part
};

// A script's words, edited by repairs, each with its origin in the words
// that the file holds. The words are the file's own, moved in, never
// copied; the origins are kept as runs of words that no repair touched,
// and a record for each word that one made, so that they cost memory for
// the repairs only. Every edit costs at most one move of the words.
//
// The words can be lent to a load, which reads them where they are, and
// given back unchanged; the origins stay meanwhile.
class jtqWordCopy {
 public:
  // The file's words themselves, each its own origin.
  explicit jtqWordCopy(std::vector<std::string> original);

  // Inserts `word` before word `at` (at the end when `at` is the number of
  // words); its origin is the point just after the word before it, or the
  // start of the first word when there is none before.
  void insert(std::size_t at, std::string word);
  // Makes word `at` read `word`, keeping its origin.
  void replace(std::size_t at, std::string word);
  // Cuts word `at` in two before its byte `offset` (0 < offset < size).
  void split(std::size_t at, std::size_t offset);

  // How many words there are, lent or not.
  std::size_t size() const { return count; }
  const std::vector<std::string>& words() const { return copy; }
  jtqWordOrigin origin(std::size_t at) const;
  // How many words from word `at` on, it included, are whole words of the
  // original one after the other, each standing for its origin's word (a
  // word replaced stands for the one it replaced): 0 for a word that an
  // edit inserted or cut. A reader of words in order can then find the
  // origins of a run at once.
  std::size_t runFrom(std::size_t at) const;

  // Moves the words out, to a load; the copy then holds none until
  // giveBack(), but keeps their origins.
  std::vector<std::string> lend();
  // Takes back the words that lend() gave, as they were.
  void giveBack(std::vector<std::string> words);

 private:
  // Words [start, start + length) of the copy: a run of whole words of the
  // original from `first.word` on, or one word whose origin is `first`.
  struct Span {
    std::size_t start;
    std::size_t length;
    jtqWordOrigin first;
    bool run;
  };
  // The index in `spans` of the span that holds word `at`.
  std::size_t spanOf(std::size_t at) const;
  // Makes a span begin at word `at` (at most the number of words), cutting
  // a run in two; returns its index in `spans`.
  std::size_t beginSpanAt(std::size_t at);
  // Puts one word's span at index `index`, for the word `at`, and moves
  // the spans after it one word on.
  void insertSpan(std::size_t index, std::size_t at, const jtqWordOrigin& origin);

  std::vector<std::string> copy;
  std::vector<Span> spans;
  std::size_t count = 0;
};

#endif  // JTQ_REPAIR_WORD_COPY_H_
