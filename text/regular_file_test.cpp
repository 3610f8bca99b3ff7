/*
 * Checks how names are classified and how a regular file's stamp reacts to changes, using real
 * entries in a temporary directory. Cases that need links, a named pipe or POSIX errors are
 * skipped where the system does not provide them.
 */
#include "text/regular_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr bool kPosix = false;
#else
constexpr bool kPosix = true;
#endif

TEST(RegularFile, WhatANameStandsForAfterItsLinks) {
  jtqTempDir dir;
  const std::string file = dir.write("s.jtq", "#mode standard day");
  fs::create_directory(dir.pathOf("folder"));
  std::error_code error;
  // The first link is made with an error code, so a system that refuses links turns their cases
  // off instead of throwing.
  fs::create_symlink(file, dir.pathOf("link"), error);
  const bool links = !error;
  if (links) {
    // Each link names the other, so following either never ends. A link's target need not exist
    // when it is made, which also lets `dangling` point at nothing.
    fs::create_symlink(dir.pathOf("b"), dir.pathOf("a"));
    fs::create_symlink(dir.pathOf("a"), dir.pathOf("b"));
    fs::create_symlink(dir.pathOf("gone"), dir.pathOf("dangling"));
    fs::create_symlink("/dev/zero", dir.pathOf("zero"));
  }
  // A failing command, such as a shell without mkfifo, only drops the pipe case.
  const bool fifo = std::system(("mkfifo " + dir.pathOf("pipe")).c_str()) == 0;
  struct Case {
    std::string name;
    jtqFileKind kind;
    bool applies;
  };
  const std::vector<Case> cases = {
      {file, jtqFileKind::Regular, true},
      {dir.pathOf("missing"), jtqFileKind::Missing, true},
      {"", jtqFileKind::Missing, true},
      {dir.pathOf("folder"), jtqFileKind::Directory, true},
      {dir.pathOf("link"), jtqFileKind::Regular, links},
      {dir.pathOf("a"), jtqFileKind::LinkLoop, links},
      {dir.pathOf("dangling"), jtqFileKind::Missing, links},
      {dir.pathOf("zero"), jtqFileKind::Device, links && fs::exists("/dev/zero")},
      {dir.pathOf("pipe"), jtqFileKind::Fifo, fifo},
      // A name that goes on through a file as if it were a folder names
      // nothing (POSIX says so with its own error).
      {file + "/inside", jtqFileKind::Missing, kPosix},
  };
  for (const Case& c : cases) {
    if (!c.applies) continue;
    jtqFileStamp stamp;
    // Set beforehand so that the check below shows the call clearing a stale stamp for every kind
    // but a regular file.
    stamp.known = true;
    EXPECT_EQ(fileKindOf(c.name.c_str(), stamp), c.kind) << c.name;
    EXPECT_EQ(stamp.known, c.kind == jtqFileKind::Regular) << c.name;
  }
  jtqFileStamp none;
  EXPECT_EQ(fileKindOf(nullptr, none), jtqFileKind::Missing);
}

TEST(RegularFile, TheStampChangesWithTheSizeAndTheTime) {
  jtqTempDir dir;
  const std::string file = dir.write("s.jtq", "one two");
  jtqFileStamp first;
  ASSERT_EQ(fileKindOf(file.c_str(), first), jtqFileKind::Regular);
  EXPECT_EQ(first.size, 7u);
  jtqFileStamp again;
  fileKindOf(file.c_str(), again);
  EXPECT_EQ(again, first);

  // The old time is put back after the rewrite, so only the size, 7 bytes against 13, can tell the
  // stamps apart.
  const auto changed = fs::last_write_time(file);
  dir.write("s.jtq", "one two three");
  fs::last_write_time(file, changed);
  jtqFileStamp longer;
  fileKindOf(file.c_str(), longer);
  EXPECT_NE(longer, first);
  EXPECT_EQ(longer.size, 13u);

  // The opposite case: "uno dos" has 7 bytes like the first text, so only the time differs.
  // Setting it five seconds on avoids relying on two quick writes getting different times.
  dir.write("s.jtq", "uno dos");
  fs::last_write_time(file, changed + std::chrono::seconds(5));
  jtqFileStamp later;
  fileKindOf(file.c_str(), later);
  EXPECT_EQ(later.size, first.size);
  EXPECT_NE(later, first);
}

// Checks the wording of kinds that are refused, which ends up in findings.
TEST(RegularFile, EachKindInWords) {
  EXPECT_EQ(fileKindText(jtqFileKind::Fifo), "a named pipe (FIFO)");
  EXPECT_EQ(fileKindText(jtqFileKind::Device), "a device");
  EXPECT_EQ(fileKindText(jtqFileKind::Socket), "a socket");
  EXPECT_EQ(fileKindText(jtqFileKind::LinkLoop), "a loop of symbolic links");
  EXPECT_EQ(fileKindText(jtqFileKind::Directory), "a directory");
}

}  // namespace
