/*
 * Neither function looks at kLendableBytes, so freeing needs no size.
 */
#include <new>

#include "console/lendable_memory.h"

void* allocateLendable(std::size_t size) { return ::operator new(size); }

void freeLendable(void* block, std::size_t) noexcept { ::operator delete(block); }
