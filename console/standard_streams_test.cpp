#include "console/standard_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/lendable_memory.h"
#include "tests/support/file_descriptor.h"
#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {


// Bytes that differ from place to place, so that a piece out of order or
// left out shows.
std::string pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return text;
}

// The whole of the file `path`, read through a descriptor's input buffer.
std::string readThrough(const std::string& path) {
  jtqFileDescriptor in(path, jtqFileDescriptor::Use::Read);
  jtqDescriptorInputBuffer inBuffer(in.get());
  std::istream stream(&inBuffer);
  return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

constexpr std::size_t kBuffer = jtqDescriptorOutputBuffer::kBufferBytes;

// Pieces that fit what is left of the buffer, that fill it exactly, that do
// not fit, and that are larger than the whole buffer, in every order:
// the descriptor gets them all, in order, by the flush.
TEST(DescriptorOutputBuffer, WritesEveryPieceInOrder) {
  struct Case {
    const char* name;
    std::vector<std::size_t> pieces;
  };
  const std::vector<Case> cases = {
      {"small pieces", {1, 10, 100}},
      {"filling the buffer exactly", {kBuffer - 5, 5, 3}},
      {"one that does not fit", {kBuffer - 5, 6, 7}},
      {"one larger than the buffer after a small one", {3, kBuffer * 3 + 1, 4}},
      {"one as large as the buffer first", {kBuffer, 1}},
      {"several large ones", {kBuffer + 1, kBuffer * 2, 1, kBuffer - 1, kBuffer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jtqTempDir dir;
    const std::string path = dir.write("out", "");
    std::string expected;
    {
      jtqFileDescriptor fd(path, jtqFileDescriptor::Use::Write);
      ASSERT_GE(fd.get(), 0);
      jtqDescriptorOutputBuffer buffer(fd.get());
      std::ostream out(&buffer);
      std::size_t at = 0;
      const std::string all = pattern(1 << 20);
      for (const std::size_t size : c.pieces) {
        out << std::string_view(all.data() + at, size);
        expected.append(all, at, size);
        at += size;
      }
      out << 'z';
      expected += 'z';
      out.flush();
      EXPECT_TRUE(out.good());
    }
    const std::string got = readThrough(path);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
  }
}

// Nothing reaches the descriptor before the flush; a write that the
// descriptor refuses leaves the stream bad.
TEST(DescriptorOutputBuffer, HoldsUntilTheFlushAndFailsWithTheDescriptor) {
  jtqTempDir dir;
  const std::string path = dir.write("out", "");
  jtqFileDescriptor fd(path, jtqFileDescriptor::Use::Write);
  jtqDescriptorOutputBuffer buffer(fd.get());
  std::ostream out(&buffer);
  out << "Content-Length: 2\r\n\r\n{}";
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  out.flush();
  EXPECT_EQ(std::filesystem::file_size(path), 23u);

  jtqFileDescriptor readOnly(path, jtqFileDescriptor::Use::Read);
  jtqDescriptorOutputBuffer refused(readOnly.get());
  std::ostream failing(&refused);
  failing << "x";
  EXPECT_TRUE(failing.good());
  failing.flush();
  EXPECT_TRUE(failing.bad());
}

// A block of lendable memory holding `text`, freed when it goes.
class LendableText {
 public:
  explicit LendableText(const std::string& text)
      : size(text.size()), block(static_cast<char*>(allocateLendable(text.size()))) {
    std::copy(text.begin(), text.end(), block);
  }
  ~LendableText() { freeLendable(block, size); }
  LendableText(const LendableText&) = delete;
  LendableText& operator=(const LendableText&) = delete;
  const char* data() const { return block; }

 private:
  std::size_t size;
  char* block;
};

// Pieces lent to a pipe, which takes their pages in many parts, and to a
// file, which takes none and is given a copy, come after what was held
// and before what follows, byte for byte; only the pipe (on Linux) says
// that it took pages.
TEST(DescriptorOutputBuffer, LendsPiecesInOrderAfterWhatIsHeld) {
  const std::string all = pattern(8 * kLendableBytes + 3 * kBuffer);
  const std::vector<std::size_t> lent = {kLendableBytes, 5 * kLendableBytes + 3, kLendableBytes + 1};
  std::string expected = "head";
  std::vector<std::unique_ptr<LendableText>> blocks;
  std::size_t at = 0;
  for (const std::size_t size : lent) {
    blocks.push_back(std::make_unique<LendableText>(all.substr(at, size)));
    expected.append(all, at, size).append("|");
    at += size;
  }
  expected += "tail";
  // Whether the descriptor took the pages of any piece.
  const auto writeAll = [&](jtqDescriptorOutputBuffer& buffer) {
    std::ostream out(&buffer);
    out << "head";
    bool taken = false;
    for (std::size_t k = 0; k < lent.size(); ++k) {
      EXPECT_TRUE(buffer.lend(blocks[k]->data(), lent[k], taken));
      out << '|';
    }
    out << "tail";
    out.flush();
    EXPECT_TRUE(out.good());
    return taken;
  };
  {
    SCOPED_TRACE("to a file");
    jtqTempDir dir;
    const std::string path = dir.write("out", "");
    {
      jtqFileDescriptor fd(path, jtqFileDescriptor::Use::Write);
      jtqDescriptorOutputBuffer buffer(fd.get());
      EXPECT_FALSE(writeAll(buffer));
    }
    const std::string got = readThrough(path);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
  }
#ifndef _WIN32
  {
    SCOPED_TRACE("to a pipe");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string got;
    std::thread reader([&got, end = ends[0]] {
      char piece[4096];
      for (ssize_t n; (n = read(end, piece, sizeof piece)) > 0;) got.append(piece, static_cast<std::size_t>(n));
    });
    {
      jtqDescriptorOutputBuffer buffer(ends[1]);
      const bool taken = writeAll(buffer);
#ifdef __linux__
      EXPECT_TRUE(taken);
#else
      EXPECT_FALSE(taken);
#endif
    }
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
  }
#endif
}

// Reads of every size, small through the buffer and large straight into
// the reader's memory, and line reads between them, give the file's bytes
// in order; a read past the end gives what is left.
TEST(DescriptorInputBuffer, ReadsPiecesOfEverySizeInOrder) {
  const std::string text = "Content-Length: 9\r\n\r\n" + pattern(3 * kBuffer + 17);
  jtqTempDir dir;
  jtqFileDescriptor fd(dir.write("in", text), jtqFileDescriptor::Use::Read);
  jtqDescriptorInputBuffer buffer(fd.get());
  std::istream in(&buffer);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "Content-Length: 9\r");
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "\r");
  std::string got;
  // The first fill holds kBuffer bytes, 21 of them the header lines: after
  // the second read 10 are left, and the third takes them and reads the
  // rest of itself straight from the file.
  const std::size_t sizes[] = {5, kBuffer - 36, kBuffer + 20, 1, kBuffer, kBuffer};
  for (const std::size_t size : sizes) {
    std::string piece(size, '\0');
    in.read(&piece[0], static_cast<std::streamsize>(size));
    piece.resize(static_cast<std::size_t>(in.gcount()));
    got += piece;
  }
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(got.size(), text.size() - 21);
  EXPECT_TRUE(got == text.substr(21));
}

#ifndef _WIN32
// in_avail() says whether a message is at hand: the bytes held, or else
// those waiting in the pipe; none while the writer is still writing.
TEST(DescriptorInputBuffer, TellsWhatIsAtHandInAPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  jtqDescriptorInputBuffer buffer(ends[0]);
  std::istream in(&buffer);
  EXPECT_EQ(buffer.in_avail(), 0);
  ASSERT_EQ(write(ends[1], "abcd", 4), 4);
  EXPECT_EQ(buffer.in_avail(), 4);
  EXPECT_EQ(in.get(), 'a');
  EXPECT_EQ(buffer.in_avail(), 3);
  char rest[3];
  in.read(rest, 3);
  EXPECT_EQ(buffer.in_avail(), 0);
  close(ends[1]);
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
  close(ends[0]);
}
#endif

}  // namespace
