// The floor of jtq's load: a plain two-pass reader of a script that builds
// the records a load needs and nothing more. The first pass counts the
// words, the second stores each one once in a vector of exactly that many
// strings; then the header's three words are taken and every category is
// found as a span of words (its first word and its count), inside its
// alignment. Words are separated by the six separator bytes of jtq's word
// reader; files are read 64 KiB at a time.
//
//     jtq_floor_load FILE
//
// prints the words, the categories and the alignments it found, so that the
// work cannot be left out, and exits 1 when the file cannot be read.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool isSeparator(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr std::size_t kReadSize = 1 << 16;

// Calls `word(begin, length)` for every word of `name`, a word that spans
// two reads included; false when the file cannot be read.
template <typename OnWord>
bool forEachWord(const char* name, OnWord word) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return false;
  std::vector<char> buffer(kReadSize);
  std::string carried;  // the start of a word cut by the end of a read
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    if (got == 0) break;
    std::size_t i = 0;
    while (i < got) {
      if (isSeparator(static_cast<unsigned char>(buffer[i]))) {
        if (!carried.empty()) {
          word(carried.data(), carried.size());
          carried.clear();
        }
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < got && !isSeparator(static_cast<unsigned char>(buffer[i]))) ++i;
      if (i == got) {
        carried.append(buffer.data() + start, i - start);
      } else if (!carried.empty()) {
        carried.append(buffer.data() + start, i - start);
        word(carried.data(), carried.size());
        carried.clear();
      } else {
        word(buffer.data() + start, i - start);
      }
    }
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (!carried.empty()) word(carried.data(), carried.size());
  return !failed;
}

struct Span {
  std::int32_t first;
  std::int32_t count;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: jtq_floor_load FILE\n", stderr);
    return 2;
  }
  std::size_t count = 0;
  if (!forEachWord(argv[1], [&](const char*, std::size_t) { ++count; })) return 1;

  std::vector<std::string> words(count);
  std::size_t stored = 0;
  if (!forEachWord(argv[1], [&](const char* begin, std::size_t length) {
        if (stored < count) words[stored++].assign(begin, length);
      }))
    return 1;

  // The header: "#mode", the link, the mode's name.
  std::string header[3];
  for (std::size_t i = 0; i < 3 && i < stored; ++i) header[i] = words[i];

  // The groupings: categories as spans, alignments as lists of them.
  std::vector<Span> topLevel;
  std::vector<std::vector<Span>> alignments;
  std::vector<Span>* into = &topLevel;
  for (std::size_t i = 3; i < stored;) {
    const std::string& word = words[i];
    if (word == "#cat") {
      std::size_t end = i + 1;
      while (end < stored && words[end] != "#cend") ++end;
      into->push_back({static_cast<std::int32_t>(i), static_cast<std::int32_t>(end - i + 1)});
      i = end + 1;
    } else if (word == "#align") {
      alignments.emplace_back();
      into = &alignments.back();
      i += 2;
    } else {
      if (word == "#aend") into = &topLevel;
      ++i;
    }
  }
  std::size_t entries = 0;
  for (const auto& alignment : alignments) entries += alignment.size();
  std::printf("%zu words, header %s %s %s, %zu categories, %zu alignments of %zu\n", stored,
              header[0].c_str(), header[1].c_str(), header[2].c_str(), topLevel.size(),
              alignments.size(), entries);
  return 0;
}
