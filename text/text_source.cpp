#include "text/text_source.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {
// Large reads keep the per-word cost to a table look-up per byte.
constexpr std::size_t kReadSize = 1 << 16;

// How many bytes of `text` a file of those bytes gives when read as text.
// On Windows the C runtime ends a file read as text at its first Ctrl-Z
// (its line ends change too, which no word and no word's column notices);
// elsewhere a file reads as it is stored.
std::size_t textLength(const std::string& text, jtqTextReader::Mode mode) {
#ifdef _WIN32
  if (mode == jtqTextReader::Mode::Text) {
    const std::size_t stop = text.find('\x1a');
    if (stop != std::string::npos) return stop;
  }
#else
  (void)mode;
#endif
  return text.size();
}
}  // namespace

jtqTextSource jtqTextSource::file(std::string path) {
  jtqTextSource source;
  source.kind = Kind::File;
  source.label = std::move(path);
  return source;
}

jtqTextSource jtqTextSource::memory(std::string text, std::string name) {
  return memory(std::make_shared<const std::string>(std::move(text)), std::move(name));
}

jtqTextSource jtqTextSource::memory(std::shared_ptr<const std::string> text, std::string name) {
  jtqTextSource source;
  source.kind = Kind::Memory;
  source.label = std::move(name);
  source.held = text ? std::move(text) : std::make_shared<const std::string>();
  return source;
}

jtqTextSource::Failure jtqTextSource::whyNotOpened() const {
  if (kind == Kind::Memory) return Failure::None;
  if (kind == Kind::None || label.empty()) return Failure::Missing;
  std::error_code error;
  if (!std::filesystem::exists(label, error)) return Failure::Missing;
  if (std::filesystem::is_directory(label, error)) return Failure::Directory;
  return Failure::Unreadable;
}

bool jtqTextReader::open(const jtqTextSource& source, Mode mode) {
  close();
  if (source.inMemory()) {
    memory = source.held;
    memoryLength = textLength(*memory, mode);
    memoryGiven = false;
    opened = true;
    return true;
  }
  const std::string& name = source.name();
  if (!source.isFile() || name.empty()) return false;
  // A directory opens as a stream on some systems and then reads as empty;
  // it is no text, so it counts as a file that cannot be opened.
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) return false;
  file.open(name, mode == Mode::Binary ? std::ios::in | std::ios::binary : std::ios::in);
  if (!file.is_open()) return false;
  file.clear();
  buffer.resize(kReadSize);
  opened = true;
  return true;
}

void jtqTextReader::close() {
  if (file.is_open()) file.close();
  file.clear();
  memory.reset();
  memoryLength = 0;
  memoryGiven = false;
  opened = false;
}

bool jtqTextReader::read(const char*& data, std::size_t& size) {
  if (!opened) return false;
  if (memory) {
    if (memoryGiven || memoryLength == 0) return false;
    memoryGiven = true;
    data = memory->data();
    size = memoryLength;
    return true;
  }
  if (!file) return false;
  file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  const auto got = static_cast<std::size_t>(file.gcount());
  if (got == 0) return false;
  data = buffer.data();
  size = got;
  return true;
}
