#include "engine/base/block_pool.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block in waiting is out of bounds, so that a use after its object is gone is still caught; and blocks
// wait in turn, the one given back first taken first, so that it stays caught while others of its size come
// and go.
#define QX_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define QX_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
constexpr bool kBlocksWaitInTurn = true;
#else
constexpr bool kBlocksWaitInTurn = false;
#define QX_POISON(block, size) ((void)(block), (void)(size))
#define QX_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace qx {
namespace {

// A new slab holds a quarter of the blocks of its size in use: a small price in memory, which makes growing
// rarer the larger the scene. At least this many blocks, and at most this many bytes.
constexpr size_t kFewestBlocks = 16, kMostSlabBytes = 4 << 20;
// Slabs start on a cache line, so that every block of a size that is a whole number of lines starts on one
// too, and a class that keeps what its walks read in its first bytes has them in one line. A slab from the
// heap would start wherever the heap's bookkeeping left it: large ones, which the larger scenes take, lie
// half a line off, and the fields that were meant to share a line fall into two.
constexpr size_t kSlabAlignment = 64;

struct Free {
  Free* next;
};

struct Size {
  std::mutex mutex;
  Free* free = nullptr;
  Free* last = nullptr;  // The end of `free`, when blocks wait in turn.
  char* slab = nullptr;  // The untouched rest of the last slab.
  // Every slab, each linked to the one before it by its first bytes, so that leak checkers see them held.
  void* slabs = nullptr;
  size_t slab_blocks = 0, in_use = 0;
};

using Sizes = std::array<Size, BlockPool::kLargest / BlockPool::kAlignment>;

Sizes& TheSizes() {
  // Lives for ever: objects may be destroyed after the end of main.
  static Sizes& sizes = *new Sizes;
  return sizes;
}

size_t ClassOf(size_t size) { return (std::max<size_t>(size, 1) - 1) / BlockPool::kAlignment; }

}  // namespace

void* BlockPool::Take(size_t size) {
  if (size > kLargest) return ::operator new(size);
  const size_t index = ClassOf(size), block = (index + 1) * kAlignment;
  Size& pool = TheSizes()[index];
  const std::lock_guard lock(pool.mutex);
  void* taken;
  if (Free* free = pool.free) {
    QX_UNPOISON(free, block);
    pool.free = free->next;
    if (!pool.free) pool.last = nullptr;
    taken = free;
  } else {
    if (pool.slab_blocks == 0) {
      pool.slab_blocks = std::clamp(pool.in_use / 4, kFewestBlocks, kMostSlabBytes / block);
      const size_t bytes = pool.slab_blocks * block;
      auto* slab =
          static_cast<char*>(::operator new (kSlabAlignment + bytes, std::align_val_t{kSlabAlignment}));
      *reinterpret_cast<void**>(slab) = std::exchange(pool.slabs, slab);
      pool.slab = slab + kSlabAlignment;
      QX_POISON(pool.slab, bytes);
    }
    QX_UNPOISON(pool.slab, block);
    taken = pool.slab;
    pool.slab += block;
    --pool.slab_blocks;
  }
  ++pool.in_use;
  return taken;
}

void BlockPool::Give(void* block, size_t size) noexcept {
  if (!block) return;
  if (size > kLargest) return ::operator delete(block);
  const size_t index = ClassOf(size);
  Size& pool = TheSizes()[index];
  const std::lock_guard lock(pool.mutex);
  Free* free = static_cast<Free*>(block);
  if (kBlocksWaitInTurn && pool.last) {
    free->next = nullptr;
    QX_UNPOISON(pool.last, sizeof(Free));
    pool.last->next = free;
    QX_POISON(pool.last, sizeof(Free));
    pool.last = free;
  } else {
    free->next = pool.free;
    pool.free = free;
    if (!pool.last) pool.last = free;
  }
  --pool.in_use;
  QX_POISON(free, (index + 1) * kAlignment);
}

}  // namespace qx
