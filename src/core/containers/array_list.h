/*
 * Keeps a vector whose size is the capacity and counts the used slots apart, so Add writes into
 * slots that already exist and grows the vector only when they run out.
 */
#pragma once

#include <span>
#include <vector>

#include "engine/base/error.h"

namespace qx {

// A growable array whose slots outlive Clear, and whose whole buffer can be read.
template <class T>
class ArrayList {
 public:
  explicit ArrayList(int capacity = 0) { SetCapacity(capacity); }

  int Count() const { return size_; }
  int Capacity() const { return static_cast<int>(items_.size()); }
  std::span<T> DataBuffer() { return items_; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }

  T& operator[](int index) {
    if (index < 0 || index >= size_) throw Error("ThrowArgumentOutOfRange_IndexException");
    return items_[index];
  }

  void Add(T item) {
    EnsureCapacity(size_ + 1);
    items_[size_++] = std::move(item);
  }
  // Without wipe the old values stay in their slots, still visible through DataBuffer, until Add
  // overwrites them.
  void Clear(bool wipe) {
    if (wipe) std::fill(begin(), end(), T{});
    size_ = 0;
  }

  void SetCapacity(int capacity) {
    if (capacity < size_) throw Error("ExceptionResource.ArgumentOutOfRange_SmallCapacity");
    items_.resize(capacity);
  }
  void EnsureCapacity(int min) {
    if (Capacity() >= min) return;
    // Doubling spreads the cost of moving: a fifth Add on four slots asks for 5 and gets 8.
    const size_t grown = items_.empty() ? kDefaultCapacity : std::min(items_.size() * 2, kMaxArrayLength);
    SetCapacity(std::max(static_cast<int>(grown), min));
  }

 private:
  static constexpr size_t kDefaultCapacity = 4, kMaxArrayLength = 0x7FEFFFFF;
  std::vector<T> items_;
  int size_ = 0;
};

}  // namespace qx
