#include "engine/base/handle.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/error.h"

namespace qx {
namespace {

// A cell holds the serial of the object that lives in it. Cells are reused but never freed, which is what
// keeps an old lifeline safe to read. Templates are built on loading threads, hence the lock.
struct Cells {
  // New cells come in rows of a quarter of those made so far, so that making objects seldom allocates.
  static constexpr size_t kFewestInRow = 256;

  std::atomic<uint64_t>* New() {
    if (row_left == 0) {
      row_left = std::max(kFewestInRow, made / 4);
      row = rows.emplace_back(new std::atomic<uint64_t>[row_left]).get();
      free.reserve(made + row_left);
    }
    ++made;
    --row_left;
    return row++;
  }

  std::mutex mutex;
  std::vector<std::unique_ptr<std::atomic<uint64_t>[]>> rows;
  std::atomic<uint64_t>* row = nullptr;  // The next unused cell of the last row.
  size_t row_left = 0, made = 0;
  // Room for every cell made, so that an object going never allocates.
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
    life_.cell_ = cells.New();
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
