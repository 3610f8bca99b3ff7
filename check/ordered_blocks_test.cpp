#include "check/ordered_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Part p gives p % 4 + 1 blocks (none for every seventh part), each
// naming its part and its place in it, of a few bytes to a few hundred.
void makeNumbered(std::size_t part, const jtqBlockSink& give) {
  const std::size_t blocks = part % 7 == 6 ? 0 : part % 4 + 1;
  for (std::size_t b = 0; b < blocks; ++b) {
    std::string block = std::to_string(part) + "." + std::to_string(b) + ":";
    block.append((part * 37 + b * 11) % 300, static_cast<char>('a' + part % 26));
    give(block);
    EXPECT_TRUE(block.empty());
  }
}

// What makeInOrder writes, and on which threads.
struct Written {
  std::vector<std::string> blocks;
  bool allOnCaller = true;
};

Written writeNumbered(std::size_t parts, std::size_t makers) {
  Written written;
  const std::thread::id caller = std::this_thread::get_id();
  makeInOrder(
      parts, makers,
      [](std::size_t part, std::size_t, const jtqBlockSink& give) { makeNumbered(part, give); },
      [&](const std::string& block) {
        written.blocks.push_back(block);
        if (std::this_thread::get_id() != caller) written.allOnCaller = false;
      },
      64);
  return written;
}

TEST(OrderedBlocksTest, BlocksAreWrittenInPartOrderOnTheCallingThread) {
  // However many parts and threads, the writes are those of making each
  // part in turn on one thread.
  struct Case {
    std::size_t parts;
    std::size_t makers;
  } cases[] = {{0, 3}, {1, 3}, {7, 0}, {7, 1}, {7, 2}, {50, 2}, {50, 3}, {200, 5}};
  for (const Case& c : cases) {
    std::vector<std::string> alone;
    for (std::size_t part = 0; part < c.parts; ++part) {
      makeNumbered(part, [&](std::string& block) {
        alone.push_back(block);
        block.clear();
      });
    }
    const Written written = writeNumbered(c.parts, c.makers);
    EXPECT_EQ(written.blocks, alone) << c.parts << " parts, " << c.makers << " makers";
    EXPECT_TRUE(written.allOnCaller) << c.parts << " parts, " << c.makers << " makers";
  }
}

TEST(OrderedBlocksTest, EachThreadMakesItsPartsOneAtATime) {
  // Scratch kept by the maker's number is never used by two parts at once.
  constexpr std::size_t kMakers = 3;
  std::atomic<int> busy[kMakers] = {};
  std::atomic<bool> overlapped{false};
  std::atomic<std::size_t> highest{0};
  makeInOrder(
      100, kMakers,
      [&](std::size_t, std::size_t maker, const jtqBlockSink& give) {
        std::size_t seen = highest.load();
        while (maker > seen && !highest.compare_exchange_weak(seen, maker)) {
        }
        if (busy[maker]++ != 0) overlapped = true;
        std::string block = "x";
        give(block);
        busy[maker]--;
      },
      [](const std::string&) {}, 64);
  EXPECT_FALSE(overlapped.load());
  EXPECT_LT(highest.load(), kMakers);
}

TEST(OrderedBlocksTest, PartsMadeAheadWaitWhileTheWriterIsBehind) {
  // The writer is slow on the first part; it and the others are made
  // meanwhile but hold no more than their allowance each, however many
  // blocks they have to give.
  constexpr std::size_t kMakers = 3;
  constexpr std::size_t kBlock = 100;
  constexpr std::size_t kHeld = 300;
  std::atomic<std::size_t> given{0};
  std::size_t written = 0;
  std::size_t mostHeld = 0;
  makeInOrder(
      20, kMakers,
      [&](std::size_t, std::size_t, const jtqBlockSink& give) {
        for (int b = 0; b < 40; ++b) {
          std::string block(kBlock, 'b');
          given += kBlock;
          give(block);
        }
      },
      [&](const std::string& block) {
        if (written == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        mostHeld = std::max(mostHeld, given.load() - written);
        written += block.size();
      },
      kHeld);
  EXPECT_EQ(written, 20u * 40u * kBlock);
  // Each part under way, the one being written included, with a block
  // beyond its allowance and one in the hands of its maker.
  EXPECT_LE(mostHeld, (kMakers + 2) * (kHeld + 2 * kBlock));
}

TEST(OrderedBlocksTest, TheFirstFailureEndsTheWorkAndIsThrownHere) {
  struct Case {
    const char* what;
    std::size_t makers;
    bool writerFails;
  } cases[] = {
      {"a maker fails, on this thread", 0, false},
      {"a maker fails, on threads", 3, false},
      {"the writer fails, on this thread", 0, true},
      {"the writer fails, on threads", 3, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> blocks;
    try {
      makeInOrder(
          60, c.makers,
          [&](std::size_t part, std::size_t, const jtqBlockSink& give) {
            if (!c.writerFails && part == 17) throw std::runtime_error("part 17");
            std::string block = std::to_string(part);
            give(block);
          },
          [&](const std::string& block) {
            if (c.writerFails && block == "23") throw std::runtime_error("block 23");
            blocks.push_back(block);
          },
          64);
      ADD_FAILURE() << c.what << ": nothing thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.writerFails ? "block 23" : "part 17") << c.what;
    }
    // What was written is what one thread writes before the failure, or
    // the first of it when makers failed ahead of the writer.
    const std::size_t before = c.writerFails ? 23 : 17;
    if (c.writerFails || c.makers == 0) {
      EXPECT_EQ(blocks.size(), before) << c.what;
    }
    ASSERT_LE(blocks.size(), before) << c.what;
    for (std::size_t part = 0; part < blocks.size(); ++part) {
      EXPECT_EQ(blocks[part], std::to_string(part)) << c.what;
    }
  }
}

}  // namespace
