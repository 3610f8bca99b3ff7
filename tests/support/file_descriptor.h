#ifndef JTQ_TESTS_SUPPORT_FILE_DESCRIPTOR_H_
#define JTQ_TESTS_SUPPORT_FILE_DESCRIPTOR_H_

#include <string>

// A descriptor on the file `path`, open in binary for reading, or for
// writing with the file emptied first; closed when this ends. For tests
// of code that reads or writes a descriptor as the console does. -1 when
// the file cannot be opened.
class jtqFileDescriptor {
 public:
  enum class Use { Read, Write };
  explicit jtqFileDescriptor(const std::string& path, Use use = Use::Read);
  ~jtqFileDescriptor();
  jtqFileDescriptor(const jtqFileDescriptor&) = delete;
  jtqFileDescriptor& operator=(const jtqFileDescriptor&) = delete;

  int get() const { return fd; }

 private:
  int fd;
};

#endif  // JTQ_TESTS_SUPPORT_FILE_DESCRIPTOR_H_
