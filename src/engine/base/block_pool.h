#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace qx {

// Storage for the many small things that scenes make and destroy all the time: objects, components, and
// their lists. A block given back is kept for the next one of its size, and fresh blocks come in slabs that
// grow with the blocks in use, as a vector's room does, so that a frame which makes a few objects once the
// game is warm takes them from a slab instead of the heap. Blocks never go back to the heap. Any thread may
// take and give blocks.
namespace BlockPool {

// Larger blocks come from the heap, and go back to it.
constexpr size_t kLargest = 1024;
// Every block is aligned to this.
constexpr size_t kAlignment = 16;

void* Take(size_t size);
// `size` is the one that it was taken with.
void Give(void* block, size_t size) noexcept;

}  // namespace BlockPool

// A standard allocator over the pool, for containers that objects keep.
template <class T>
struct PoolAllocator {
  using value_type = T;
  static_assert(alignof(T) <= BlockPool::kAlignment);

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}

  T* allocate(size_t count) { return static_cast<T*>(BlockPool::Take(count * sizeof(T))); }
  void deallocate(T* block, size_t count) noexcept { BlockPool::Give(block, count * sizeof(T)); }

  template <class U>
  bool operator==(const PoolAllocator<U>&) const {
    return true;
  }
};

template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;
// For the texts that are made and dropped by the hundred, such as the paths of loads.
using PoolText = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

// A shared object with its count in one block of the pool, for the small things that are shared by the
// hundred, such as callbacks and the requests of loads. An over-aligned one comes from the heap.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  if constexpr (alignof(T) <= BlockPool::kAlignment) {
    return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
  } else {
    return std::make_shared<T>(std::forward<Args>(args)...);
  }
}

}  // namespace qx
