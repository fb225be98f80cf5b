#include "engine/base/handle.h"

#include <deque>
#include <mutex>
#include <vector>

#include "engine/base/error.h"

namespace qx {
namespace {

// A cell holds the serial of the object that lives in it. Cells are reused but never freed, which is what
// keeps an old lifeline safe to read. Templates are built on loading threads, hence the lock.
struct Cells {
  std::mutex mutex;
  std::deque<std::atomic<uint64_t>> all;
  std::vector<std::atomic<uint64_t>*> free;
  uint64_t last_serial = 0;
};

Cells& TheCells() {
  static Cells& cells = *new Cells;
  return cells;
}

}  // namespace

Tracked::Tracked() {
  Cells& cells = TheCells();
  const std::lock_guard lock(cells.mutex);
  if (cells.free.empty()) {
    life_.cell_ = &cells.all.emplace_back();
  } else {
    life_.cell_ = cells.free.back();
    cells.free.pop_back();
  }
  life_.serial_ = ++cells.last_serial;
  life_.cell_->store(life_.serial_, std::memory_order_relaxed);
}

void Tracked::ExpireHandles() {
  Cells& cells = TheCells();
  const std::lock_guard lock(cells.mutex);
  if (!life_.IsAlive()) return;
  life_.cell_->store(0, std::memory_order_relaxed);
  cells.free.push_back(life_.cell_);
}

void ThrowMissingObject(bool was_destroyed) {
  if (was_destroyed) throw Error("the object has been destroyed");
  throw Error("the object is missing");
}

}  // namespace qx
