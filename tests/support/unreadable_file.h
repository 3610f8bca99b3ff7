#ifndef JTQ_TESTS_SUPPORT_UNREADABLE_FILE_H_
#define JTQ_TESTS_SUPPORT_UNREADABLE_FILE_H_

#include <fstream>

// A file that opens and then fails its first read with an input error, not
// an end of file: the memory of the reading process, whose first page is
// never mapped. Null where the system has no such file or it behaves
// otherwise (the Windows build under wine), so a test can skip there.
inline const char* unreadableFile() {
  static const char* const kName = "/proc/self/mem";
  std::ifstream file(kName);
  char c = 0;
  if (!file.is_open() || !file.get(c).bad()) return nullptr;
  return kName;
}

#endif  // JTQ_TESTS_SUPPORT_UNREADABLE_FILE_H_
