#include "tests/support/allocations.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
thread_local uint64_t count = 0, largest = 0;
thread_local bool scribbles = false;

void Count(size_t size) {
  ++count;
  largest = std::max<uint64_t>(largest, size);
}
}  // namespace

uint64_t qx::AllocationCount() { return count; }
void qx::ScribbleOnFree(bool on) { scribbles = on; }
uint64_t qx::LargestAllocationSince(bool restart) {
  const uint64_t seen = largest;
  if (restart) largest = 0;
  return seen;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// A sanitizer keeps its own operator new, and tells of every allocation instead.
extern "C" void __sanitizer_malloc_hook(const volatile void*, size_t size) { Count(size); }

#else

namespace {
void Free(void* memory) {
  if (scribbles && memory) {
    std::memset(memory, 0xAB, malloc_usable_size(memory));
    // Or the compiler, which knows that the memory is freed next, leaves the bytes unwritten.
    asm volatile("" : : "r"(memory) : "memory");
  }
  std::free(memory);
}
}  // namespace

void* operator new(size_t size) {
  Count(size);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { Free(memory); }
void operator delete(void* memory, size_t) noexcept { Free(memory); }

// Over-aligned types come here instead, so they are counted too.
void* operator new(size_t size, std::align_val_t alignment) {
  Count(size);
  const auto align = static_cast<size_t>(alignment);
  // The size must be a multiple of the alignment.
  if (void* memory = std::aligned_alloc(align, (std::max<size_t>(size, 1) + align - 1) / align * align))
    return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory, std::align_val_t) noexcept { Free(memory); }
void operator delete(void* memory, size_t, std::align_val_t) noexcept { Free(memory); }

#endif
