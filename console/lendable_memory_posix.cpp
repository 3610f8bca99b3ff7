#include <sys/mman.h>

#include <new>

#include "console/lendable_memory.h"

void* allocateLendable(std::size_t size) {
  if (size < kLendableBytes) return ::operator new(size);
  void* const block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  return block;
}

void freeLendable(void* block, std::size_t size) noexcept {
  if (size < kLendableBytes) {
    ::operator delete(block);
    return;
  }
  // The pages that a pipe still holds stay with the pipe, as they were.
  munmap(block, size);
}
