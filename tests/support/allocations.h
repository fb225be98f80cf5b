#pragma once

#include <cstdint>

namespace qx {

// How many times this thread has called operator new.
uint64_t AllocationCount();

template <class Work>
uint64_t AllocationsIn(Work work) {
  const uint64_t before = AllocationCount();
  work();
  return AllocationCount() - before;
}

}  // namespace qx
