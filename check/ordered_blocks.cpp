#include "check/ordered_blocks.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Thrown through a maker's part when the work has ended elsewhere, so
// that its thread stops at its next block.
struct jtqWorkEnded {};

// The blocks of one part under way, waiting for the writer.
struct jtqPartSlot {
  std::deque<std::string> blocks;
  std::size_t bytes = 0;  // of `blocks`
  bool made = false;      // the part gave its last block
};

// What the makers and the writer share, under `lock`.
class jtqOrderedWork {
 public:
  jtqOrderedWork(std::size_t parts, std::size_t makers, const jtqPartMaker& make,
                 std::size_t heldBytes)
      : parts(parts), make(make), heldBytes(heldBytes), slots(makers + 2) {}

  // One maker's thread: takes the next part while one is left and its slot
  // is free, and makes it.
  void makeParts(std::size_t maker) {
    for (;;) {
      std::size_t part = 0;
      {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return ended || taken == parts || taken < turn + slots.size(); });
        if (ended || taken == parts) return;
        part = taken++;
      }
      jtqPartSlot& slot = slotOf(part);
      const jtqBlockSink give = [&](std::string& block) {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return ended || slot.bytes < heldBytes; });
        if (ended) throw jtqWorkEnded{};
        slot.bytes += block.size();
        slot.blocks.push_back(std::move(block));
        block = std::string();
        if (!written.empty()) {
          block.swap(written.back());
          written.pop_back();
        }
        changed.notify_all();
      };
      try {
        make(part, maker, give);
      } catch (const jtqWorkEnded&) {
        return;
      } catch (...) {
        end(std::current_exception());
        return;
      }
      std::lock_guard<std::mutex> held(lock);
      slot.made = true;
      changed.notify_all();
    }
  }

  // The writer: every part's blocks in turn. False when the work ended
  // first, by an exception of a maker.
  bool writeParts(const jtqBlockWriter& write) {
    while (turn < parts) {
      std::string block;
      {
        std::unique_lock<std::mutex> held(lock);
        jtqPartSlot& slot = slotOf(turn);
        changed.wait(held, [&] { return ended || !slot.blocks.empty() || slot.made; });
        if (ended) return false;
        if (slot.blocks.empty()) {
          // The part is written: its slot is free for the part after the
          // ones under way.
          slot = jtqPartSlot();
          ++turn;
          changed.notify_all();
          continue;
        }
        block = std::move(slot.blocks.front());
        slot.blocks.pop_front();
        slot.bytes -= block.size();
        changed.notify_all();
      }
      write(block);
      block.clear();
      std::lock_guard<std::mutex> held(lock);
      // Kept for a maker's next block, as many as are ever under way.
      if (written.size() < slots.size()) written.push_back(std::move(block));
    }
    return true;
  }

  // Ends the work, keeping `failure` when it is the first.
  void end(std::exception_ptr failure) {
    std::lock_guard<std::mutex> held(lock);
    if (failure && !firstFailure) firstFailure = failure;
    ended = true;
    changed.notify_all();
  }

  std::exception_ptr failure() {
    std::lock_guard<std::mutex> held(lock);
    return firstFailure;
  }

 private:
  jtqPartSlot& slotOf(std::size_t part) { return slots[part % slots.size()]; }

  const std::size_t parts;
  const jtqPartMaker& make;
  const std::size_t heldBytes;
  std::mutex lock;
  std::condition_variable changed;
  // Part p's slot is slots[p % size]: a part is taken only once the one
  // before it in that slot is written.
  std::vector<jtqPartSlot> slots;
  std::vector<std::string> written;  // blocks written, empty, for the makers again
  std::size_t taken = 0;  // the parts taken by a maker
  std::size_t turn = 0;   // the part being written
  bool ended = false;
  std::exception_ptr firstFailure;
};

// The makers' threads, each joined when this goes, the work ended first
// so that none waits for a writer that has stopped.
class jtqMakerThreads {
 public:
  explicit jtqMakerThreads(jtqOrderedWork& work) : work(work) {}
  jtqMakerThreads(const jtqMakerThreads&) = delete;
  jtqMakerThreads& operator=(const jtqMakerThreads&) = delete;
  ~jtqMakerThreads() {
    if (!threads.empty()) work.end(nullptr);
    for (std::thread& thread : threads) thread.join();
  }

  // Starts up to `count` threads; fewer when the system gives no more.
  void start(std::size_t count) {
    threads.reserve(count);
    for (std::size_t maker = 0; maker < count; ++maker) {
      try {
        threads.emplace_back([this, maker] { work.makeParts(maker); });
      } catch (const std::system_error&) {
        return;
      }
    }
  }

  std::size_t size() const { return threads.size(); }

 private:
  jtqOrderedWork& work;
  std::vector<std::thread> threads;
};

}  // namespace

void makeInOrder(std::size_t parts, std::size_t makers, const jtqPartMaker& make,
                 const jtqBlockWriter& write, std::size_t heldBytes) {
  if (makers > 1 && parts > 1) {
    jtqOrderedWork work(parts, makers, make, heldBytes);
    jtqMakerThreads threads(work);
    threads.start(makers);
    if (threads.size() > 0) {
      try {
        if (work.writeParts(write)) return;
      } catch (...) {
        work.end(std::current_exception());
      }
      const std::exception_ptr failure = work.failure();
      if (failure) std::rethrow_exception(failure);
      return;
    }
  }
  const jtqBlockSink give = [&](std::string& block) {
    write(block);
    block.clear();
  };
  for (std::size_t part = 0; part < parts; ++part) make(part, 0, give);
}
