#include "console/standard_input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_descriptor.h"
#include "tests/support/temp_dir.h"

namespace {


void append(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file << bytes;
}

// Every byte that take() gives until the end, the end's -1 included.
std::vector<int> restOf(jtqInputBuffer& input) {
  std::vector<int> bytes;
  for (int c = input.take();; c = input.take()) {
    bytes.push_back(c);
    if (c == -1) return bytes;
  }
}

// The word and what is left after it, as `std::cin >> word` and then
// std::cin.get() would give them.
TEST(InputBuffer, ReadsAWordAndLeavesTheRestForTheKeyRead) {
  struct Case {
    const char* name;
    std::string input;
    std::string word;
    std::vector<int> rest;
  };
  const std::string longWord(5000, 'w');  // more than one buffer's worth
  const std::vector<Case> cases = {
      {"a typed name", "day.jtq\nx", "day.jtq", {'\n', 'x', -1}},
      {"every blank skipped before", " \t\r\n\v\fday.jtq", "day.jtq", {-1}},
      {"ends at any blank", "a.jtq\fb", "a.jtq", {'\f', 'b', -1}},
      {"ends at a carriage return", "a.jtq\r\n", "a.jtq", {'\r', '\n', -1}},
      {"ends at the end", "day.jtq", "day.jtq", {-1}},
      {"no input", "", "", {-1}},
      {"blanks only", "  \n\t", "", {-1}},
      {"bytes above 127 and NUL are no blanks", std::string("\xe9t\xe9\0x y", 7),
       std::string("\xe9t\xe9\0x", 5), {' ', 'y', -1}},
      {"a word longer than the buffer", longWord + "\n", longWord, {'\n', -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jtqTempDir dir;
    jtqFileDescriptor fd(dir.write("input", c.input));
    ASSERT_GE(fd.get(), 0);
    jtqInputBuffer input(fd.get());
    EXPECT_EQ(input.readWord(), c.word);
    EXPECT_EQ(restOf(input), c.rest);
  }
}

TEST(InputBuffer, PeekLeavesTheByteForTake) {
  jtqTempDir dir;
  jtqFileDescriptor fd(dir.write("input", "ab"));
  jtqInputBuffer input(fd.get());
  EXPECT_EQ(input.peek(), 'a');
  EXPECT_EQ(input.peek(), 'a');
  EXPECT_EQ(input.take(), 'a');
  EXPECT_EQ(input.peek(), 'b');
  EXPECT_EQ(restOf(input), (std::vector<int>{'b', -1}));
  EXPECT_EQ(input.peek(), -1);
}

// Input that arrives after the end was met is never read, as with a stream
// at its end; input that arrives before it is.
TEST(InputBuffer, TheEndOnceMetIsFinal) {
  jtqTempDir dir;
  const std::string path = dir.write("input", "day.jtq");
  jtqFileDescriptor fd(path);
  jtqInputBuffer input(fd.get());
  EXPECT_EQ(input.readWord(), "day.jtq");
  append(path, "x");
  EXPECT_EQ(input.take(), -1);

  const std::string other = dir.write("other", "day.jtq\n");
  jtqFileDescriptor otherFd(other);
  jtqInputBuffer more(otherFd.get());
  EXPECT_EQ(more.readWord(), "day.jtq");
  append(other, "x");
  EXPECT_EQ(restOf(more), (std::vector<int>{'\n', 'x', -1}));
}

#ifndef _WIN32
// A read that fails (a directory) ends the input as its end does.
TEST(InputBuffer, AFailedReadIsTheEnd) {
  jtqTempDir dir;
  jtqFileDescriptor fd(dir.path().string());
  ASSERT_GE(fd.get(), 0);
  jtqInputBuffer input(fd.get());
  EXPECT_EQ(input.readWord(), "");
  EXPECT_EQ(input.take(), -1);
}
#endif

}  // namespace
