#ifndef JTQ_TESTS_SUPPORT_TEMP_DIR_H_
#define JTQ_TESTS_SUPPORT_TEMP_DIR_H_

#include <filesystem>
#include <string>

// A fresh, empty directory of its own under the system's temporary
// directory, removed with everything in it when this ends.
class jtqTempDir {
 public:
  jtqTempDir();
  ~jtqTempDir();
  jtqTempDir(const jtqTempDir&) = delete;
  jtqTempDir& operator=(const jtqTempDir&) = delete;

  // Writes `content` byte for byte into the file `name` in the directory,
  // replacing what it held; returns the file's path.
  std::string write(const std::string& name, const std::string& content) const;

  // The path of `name` in the directory, whether or not it exists.
  std::string pathOf(const std::string& name) const;

  const std::filesystem::path& path() const { return dir; }

 private:
  std::filesystem::path dir;
};

// A temporary directory that is the working directory while this exists,
// for code that opens files by relative names; the working directory from
// before comes back when it ends.
class jtqTempWorkingDir : public jtqTempDir {
 public:
  jtqTempWorkingDir();
  ~jtqTempWorkingDir();

 private:
  std::filesystem::path previous;
};

#endif  // JTQ_TESTS_SUPPORT_TEMP_DIR_H_
