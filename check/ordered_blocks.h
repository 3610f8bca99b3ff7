#ifndef JTQ_CHECK_ORDERED_BLOCKS_H_
#define JTQ_CHECK_ORDERED_BLOCKS_H_

#include <cstddef>
#include <functional>
#include <string>

// Bytes made by a few threads and written in their order by one: a long
// output cut into parts, each part made into blocks of its own by
// whichever helper takes it, and every block handed on in part order, as
// one thread making them all would hand them on.

// Takes the bytes of `block`, one block of the part being made, for the
// writer, and leaves it empty, over the memory of a block written before
// where there is one: the blocks' memory is used again and again.
using jtqBlockSink = std::function<void(std::string& block)>;

// Makes part `part` (from 0) into blocks, handing each to `give` in the
// order its bytes come. `maker` (from 0, below the makers asked for, or 0
// on the calling thread) names the thread at work, so that each thread
// may keep scratch state of its own; no two calls with one `maker` run at
// once.
using jtqPartMaker =
    std::function<void(std::size_t part, std::size_t maker, const jtqBlockSink& give)>;

// Writes one block; called on the calling thread of makeInOrder only.
using jtqBlockWriter = std::function<void(const std::string& block)>;

// Makes the parts 0 to `parts` - 1 with `make` and hands every block to
// `write`, part after part, the blocks of each in the order given: the
// same calls of `write` as making and writing each part in turn on the
// calling thread, which is what happens with `makers` 0 or 1, or when no
// thread can be started. Otherwise `makers` threads make the parts while
// the calling thread writes; at most `makers` + 2 parts are under way at
// once, and each holds at most about `heldBytes` of blocks not yet
// written before its maker waits for the writer, so the memory held is a
// few blocks for each thread whatever the output's length. The first exception of `make` or `write` ends the work: every
// thread is joined, and it is thrown again here.
void makeInOrder(std::size_t parts, std::size_t makers, const jtqPartMaker& make,
                 const jtqBlockWriter& write, std::size_t heldBytes);

#endif  // JTQ_CHECK_ORDERED_BLOCKS_H_
