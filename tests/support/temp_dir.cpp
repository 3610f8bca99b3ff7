#include "tests/support/temp_dir.h"

#include <fstream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

jtqTempDir::jtqTempDir() {
  // A random name, drawn again until it names no existing entry, so that
  // test runs side by side never share a directory.
  std::random_device seed;
  std::mt19937_64 random(seed());
  do {
    dir = fs::temp_directory_path() / ("jtq-test-" + std::to_string(random()));
  } while (!fs::create_directory(dir));
}

jtqTempDir::~jtqTempDir() {
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

std::string jtqTempDir::write(const std::string& name, const std::string& content) const {
  const fs::path file = dir / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return file.string();
}

std::string jtqTempDir::pathOf(const std::string& name) const { return (dir / name).string(); }

jtqTempWorkingDir::jtqTempWorkingDir() : previous(fs::current_path()) { fs::current_path(path()); }

jtqTempWorkingDir::~jtqTempWorkingDir() {
  std::error_code ignored;
  fs::current_path(previous, ignored);
}
