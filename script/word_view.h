#ifndef JTQ_SCRIPT_WORD_VIEW_H_
#define JTQ_SCRIPT_WORD_VIEW_H_

#include <cstddef>
#include <string>
#include <vector>

// What a record holds of the script's words: the words themselves where
// they are, in the script's one word array, never a copy. A view stays
// valid while the words it shows stay where they are: the driver releases
// the records before the words, and nothing moves the words of a load in
// between. A view of a temporary is refused at compile time.

// One word, or none (then it reads as the empty text).
class jtqWordView {
 public:
  jtqWordView() = default;
  // Shows `word`, which must outlive the view.
  jtqWordView& operator=(const std::string& word) {
    shown = &word;
    return *this;
  }
  jtqWordView& operator=(std::string&&) = delete;

  // The word shown; the empty text for none.
  const std::string& text() const { return shown != nullptr ? *shown : none(); }
  operator const std::string&() const { return text(); }
  bool empty() const { return text().empty(); }
  std::size_t size() const { return text().size(); }

 private:
  static const std::string& none();
  const std::string* shown = nullptr;
};

inline std::string operator+(const jtqWordView& word, const char* tail) {
  return word.text() + tail;
}
inline std::string operator+(const char* head, const jtqWordView& word) {
  return head + word.text();
}
inline std::string operator+(const jtqWordView& word, const std::string& tail) {
  return word.text() + tail;
}
inline std::string operator+(const std::string& head, const jtqWordView& word) {
  return head + word.text();
}
inline bool operator==(const jtqWordView& word, const std::string& text) {
  return word.text() == text;
}
inline bool operator!=(const jtqWordView& word, const std::string& text) {
  return word.text() != text;
}

// A run of words that lie one after another: `count` words from `first`.
// Read like an array of words; empty when made by default.
class jtqWordSpan {
 public:
  jtqWordSpan() = default;
  jtqWordSpan(const std::string* first, std::size_t count) : first(first), count(count) {}

  const std::string& operator[](std::size_t i) const { return first[i]; }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const std::string* begin() const { return first; }
  const std::string* end() const { return first + count; }
  // A copy of the words, for a reader that wants an array of its own.
  operator std::vector<std::string>() const { return {begin(), end()}; }

 private:
  const std::string* first = nullptr;
  std::size_t count = 0;
};

// Releases a record's view of the words: it shows none afterwards. The
// words themselves are the script's, released with its word array.
void releaseWords(jtqWordSpan& words);

#endif  // JTQ_SCRIPT_WORD_VIEW_H_
