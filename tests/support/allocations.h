#pragma once

#include <cstdint>

namespace qx {

// How many times this thread has called operator new. Under a sanitizer it counts every allocation of the
// thread, those that C libraries make with malloc too.
uint64_t AllocationCount();
// The size of the largest of them since the last restart, in bytes.
uint64_t LargestAllocationSince(bool restart = false);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kCountsLibraryAllocations = true;
#else
constexpr bool kCountsLibraryAllocations = false;
#endif

// While on, what this thread's operator delete frees is first filled with 0xAB, so that a read of freed
// memory reads rubbish rather than what lay there. A sanitizer reports such a read itself, and this does
// nothing.
void ScribbleOnFree(bool on);

// In bytes, on this thread.
template <class Work>
uint64_t LargestAllocationIn(Work work) {
  LargestAllocationSince(true);
  work();
  return LargestAllocationSince(true);
}

template <class Work>
uint64_t AllocationsIn(Work work) {
  const uint64_t before = AllocationCount();
  work();
  return AllocationCount() - before;
}

}  // namespace qx
