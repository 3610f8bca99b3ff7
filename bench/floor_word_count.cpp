// The lowest floor of jtq's load: the words of a file counted once, over a
// memory map of it, storing nothing. A word starts at every byte that is
// not one of the six separators of jtq's word reader and follows one (or
// starts the file).
//
//     jtq_floor_word_count FILE
//
// prints the count; exits 1 when the file cannot be mapped.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: jtq_floor_word_count FILE\n", stderr);
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  struct stat status {};
  if (fstat(fd, &status) != 0) return 1;
  const auto size = static_cast<std::size_t>(status.st_size);
  std::uint64_t words = 0;
  if (size > 0) {
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) return 1;
    const auto* bytes = static_cast<const unsigned char*>(map);
    bool previous = true;  // the start of the file counts as a separator
    for (std::size_t i = 0; i < size; ++i) {
      const unsigned char c = bytes[i];
      const bool separator = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
      words += static_cast<std::uint64_t>(previous && !separator);
      previous = separator;
    }
    munmap(map, size);
  }
  close(fd);
  std::printf("%llu words\n", static_cast<unsigned long long>(words));
  return 0;
}
