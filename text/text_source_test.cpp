#include "text/text_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/support/temp_dir.h"
#include "tests/support/unreadable_file.h"

namespace {

using Failure = jtqTextSource::Failure;

// Everything that `reader` gives from `source`, or "closed" when it does
// not open.
std::string readAll(const jtqTextSource& source,
                    jtqTextReader::Mode mode = jtqTextReader::Mode::Text) {
  jtqTextReader reader;
  if (!reader.open(source, mode)) return "closed";
  std::string text;
  const char* data = nullptr;
  std::size_t size = 0;
  while (reader.read(data, size)) text.append(data, size);
  return text;
}

TEST(TextSource, AFileIsReadAfreshAtEachOpen) {
  jtqTempDir dir;
  const std::string path = dir.write("s.jtq", "first");
  const jtqTextSource source = jtqTextSource::file(path);
  EXPECT_TRUE(source.isFile());
  EXPECT_EQ(source.name(), path);
  EXPECT_EQ(source.text(), nullptr);
  EXPECT_EQ(readAll(source), "first");
  dir.write("s.jtq", "second, longer");
  EXPECT_EQ(readAll(source), "second, longer");
}

// A file's pieces are sized from what it held at its open, yet a file
// that has grown since (or that said it was empty) is still read to its
// end: the size is a guide to the buffer, never a limit on the text.
TEST(TextReader, ReadsAFileToItsEndWhatItHeldAtItsOpen) {
  const std::string grown(70000, 'w');  // more than one piece of the largest
  const struct {
    const char* name;
    std::string atOpen;
  } cases[] = {{"empty", ""}, {"one word", "word "}, {"one piece and more", grown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    jtqTempDir dir;
    const jtqTextSource source = jtqTextSource::file(dir.write("s.jtq", c.atOpen));
    EXPECT_EQ(readAll(source), c.atOpen);
    jtqTextReader reader;
    ASSERT_TRUE(reader.open(source));
    std::ofstream(source.name(), std::ios::binary | std::ios::app) << grown;
    std::string text;
    const char* data = nullptr;
    std::size_t size = 0;
    while (reader.read(data, size)) text.append(data, size);
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(text, c.atOpen + grown);
  }
}

TEST(TextSource, ATextInMemoryIsSharedAndNeverTouchesAFile) {
  const auto text = std::make_shared<const std::string>("#modedef day cat");
  const jtqTextSource source = jtqTextSource::memory(text, "standard.jtq");
  const jtqTextSource copy = source;
  EXPECT_TRUE(copy.inMemory());
  EXPECT_EQ(copy.text(), text.get());
  EXPECT_EQ(copy.name(), "standard.jtq");
  EXPECT_EQ(copy.whyNotOpened(), Failure::None);
  // Named like a file that is not there, it still reads its own text.
  EXPECT_EQ(readAll(copy), "#modedef day cat");
  EXPECT_EQ(readAll(copy, jtqTextReader::Mode::Binary), "#modedef day cat");
  EXPECT_EQ(readAll(jtqTextSource::memory("")), "");
}

TEST(TextSource, TellsWhyAFileDoesNotOpen) {
  jtqTempDir dir;
  std::filesystem::create_directory(dir.pathOf("folder"));
  struct Case {
    const char* what;
    jtqTextSource source;
    Failure why;
  } cases[] = {
      {"no text at all", jtqTextSource(), Failure::Missing},
      {"an empty name", jtqTextSource::file(""), Failure::Missing},
      {"a missing file", jtqTextSource::file(dir.pathOf("gone.jtq")), Failure::Missing},
      {"a directory", jtqTextSource::file(dir.pathOf("folder")), Failure::Directory},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAll(c.source), "closed") << c.what;
    EXPECT_EQ(c.source.whyNotOpened(), c.why) << c.what;
  }
  const char* const unreadable = unreadableFile();
  if (unreadable != nullptr) {
    EXPECT_EQ(jtqTextSource::file(unreadable).whyNotOpened(), Failure::Unreadable);
  }
#ifndef _WIN32
  // What is no regular file is refused before a byte is read, and at once:
  // a named pipe with no writer would block, a device would never end.
  const std::string pipe = dir.pathOf("pipe.jtq");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string loop = dir.pathOf("loop.jtq");
  std::filesystem::create_symlink("loop.jtq", loop);
  const struct {
    const char* what;
    jtqTextSource source;
    Failure why;
  } refused[] = {
      {"a named pipe", jtqTextSource::file(pipe), Failure::NotAFile},
      {"a device", jtqTextSource::file("/dev/zero"), Failure::NotAFile},
      {"a loop of symbolic links", jtqTextSource::file(loop), Failure::LinkLoop},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(readAll(c.source), "closed") << c.what;
    EXPECT_EQ(c.source.whyNotOpened(), c.why) << c.what;
    EXPECT_NE(c.source.kindOf(), jtqFileKind::Regular) << c.what;
  }
#endif
}

// The opens of one file by one reader pair up as a count pass and its read
// pass: a file whose size or time of change differs at the second is
// another text, and the second open fails and says so. The pair after it
// starts afresh. A text in memory never changes.
TEST(TextReader, TheSecondOpenOfAPairRefusesAChangedFile) {
  const jtqTempDir dir;
  const std::string path = dir.write("s.jtq", "one two");
  const jtqTextSource source = jtqTextSource::file(path);
  jtqTextReader reader;
  ASSERT_TRUE(reader.open(source));
  reader.close();
  ASSERT_TRUE(reader.open(source)) << "the same file";
  EXPECT_FALSE(reader.changed());
  reader.close();

  ASSERT_TRUE(reader.open(source));
  reader.close();
  dir.write("s.jtq", "one two three");
  EXPECT_FALSE(reader.open(source)) << "a file that grew";
  EXPECT_TRUE(reader.changed());
  EXPECT_FALSE(reader.isOpen());

  ASSERT_TRUE(reader.open(source)) << "a new pair";
  EXPECT_FALSE(reader.changed());
  reader.close();
  const auto counted = std::filesystem::last_write_time(path);
  dir.write("s.jtq", "uno dos tres!");
  std::filesystem::last_write_time(path, counted + std::chrono::hours(1));
  EXPECT_FALSE(reader.open(source)) << "the same size, changed later";
  EXPECT_TRUE(reader.changed());

  const jtqTextSource memory = jtqTextSource::memory("one two");
  for (int pass = 0; pass < 3; ++pass) EXPECT_TRUE(reader.open(memory));
}

TEST(TextReader, AReadErrorIsToldApartFromTheEnd) {
  const char* const unreadable = unreadableFile();
  if (unreadable == nullptr) GTEST_SKIP() << "no file here that opens and cannot be read";
  jtqTextReader reader;
  ASSERT_TRUE(reader.open(jtqTextSource::file(unreadable)));
  const char* data = nullptr;
  std::size_t size = 0;
  EXPECT_FALSE(reader.read(data, size));
  EXPECT_TRUE(reader.failed());
  reader.close();
  EXPECT_FALSE(reader.failed());
  EXPECT_FALSE(reader.isOpen());
}

#ifdef __linux__
// The files open in this process, as the system lists them.
std::size_t openFiles() {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

// A reader that ends, or is moved from, while its file is open leaves no
// file open behind it: a check or a server reads many files in one
// process, and every file left open would be one fewer that it may open.
TEST(TextReader, LeavesNoFileOpenWhenItEnds) {
  const jtqTempDir dir;
  const jtqTextSource source = jtqTextSource::file(dir.write("s.jtq", "one two"));
  const std::size_t before = openFiles();
  {
    jtqTextReader reader;
    ASSERT_TRUE(reader.open(source));
  }
  {
    jtqTextReader first;
    ASSERT_TRUE(first.open(source));
    jtqTextReader second = std::move(first);
    const char* data = nullptr;
    std::size_t size = 0;
    EXPECT_TRUE(second.read(data, size));
    jtqTextReader third;
    third = std::move(second);
  }
  EXPECT_EQ(openFiles(), before);
}
#endif

}  // namespace
