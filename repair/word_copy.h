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
// that the file holds. Every edit costs at most one move of the words.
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

  const std::vector<std::string>& words() const { return copy; }
  const jtqWordOrigin& origin(std::size_t at) const { return origins[at]; }

 private:
  std::vector<std::string> copy;
  std::vector<jtqWordOrigin> origins;
};

#endif  // JTQ_REPAIR_WORD_COPY_H_
