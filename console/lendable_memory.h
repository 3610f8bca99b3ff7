#ifndef JTQ_CONSOLE_LENDABLE_MEMORY_H_
#define JTQ_CONSOLE_LENDABLE_MEMORY_H_

#include <cstddef>

// Memory whose bytes may be lent to a pipe (lendToDescriptor in
// console/standard_descriptors.h): a pipe given the pages themselves
// rather than a copy reads them later, whenever its reader gets to them,
// so they must keep their bytes after the program is done with them. A
// block of kLendableBytes or more is therefore mapped on its own and
// unmapped when freed, never handed back to the heap, where the next
// allocation could write over bytes that a reader has yet to take. A
// smaller block, which is never lent, comes from the heap. On Windows,
// where nothing is lent, every block comes from the heap.

// The fewest bytes of a block that is mapped on its own, and of a piece
// that is lent rather than copied.
constexpr std::size_t kLendableBytes = 256 * 1024;

// A block of `size` bytes (at least one), left as the system gives it;
// throws std::bad_alloc when there is no memory for it.
void* allocateLendable(std::size_t size);

// Frees `block`, which allocateLendable gave for `size` bytes.
void freeLendable(void* block, std::size_t size) noexcept;

#endif  // JTQ_CONSOLE_LENDABLE_MEMORY_H_
