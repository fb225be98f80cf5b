#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/property_block.h"
#include "engine/math/matrix.h"
#include "render/view/view_lod.h"

namespace qx {

// Room for the instances of one draw. It never grows.
template <class T>
class InstanceBuffer {
 public:
  explicit InstanceBuffer(int capacity) : Buffer(capacity) {}

  int Count() const { return count_; }
  int MaxCount() const { return static_cast<int>(Buffer.size()); }
  bool IsFull() const { return count_ == MaxCount(); }
  std::span<const T> Items() const { return std::span(Buffer).first(count_); }

  void Clear() { count_ = 0; }
  // The next slot, to be written in place. It must not be full.
  T& MoveNext() { return Buffer[count_++]; }
  // False if it is full.
  bool AddToBuffer(const T& item) {
    if (IsFull()) return false;
    MoveNext() = item;
    return true;
  }
  // Gives how many it took. This form leaves the last slot free.
  int AddToBuffer(std::span<const T> items) {
    const int taken = std::min(static_cast<int>(items.size()), std::max(MaxCount() - count_ - 1, 0));
    std::copy_n(items.begin(), taken, Buffer.begin() + count_);
    count_ += taken;
    return taken;
  }

 private:
  std::vector<T> Buffer;
  int count_ = 0;
};

using AssetInstanceBuffer = InstanceBuffer<Matrix4>;

// The render task takes from it, and the main thread gives back between tasks.
class AssetInstanceBufferPool {
 public:
  static constexpr int MIN_BUFFER_SIZE = 32, MAX_BUFFER_SIZE = 256;

  // Empty, and sized for about `count_per_cell` instances; more in the slots that see more cells.
  static std::unique_ptr<AssetInstanceBuffer> GetNewMatrixList(EViewLOD slot, int count_per_cell);
  static void RecycleMatrixList(std::unique_ptr<AssetInstanceBuffer> buffer);
  // Appends a line with how many buffers there are of each capacity.
  static void GetInstanceBufStats(std::string& text);

  static std::shared_ptr<PropertyBlock> GetNewMaterialPropertyBlock();
  static void RecycleMaterialPropertyBlock(std::shared_ptr<PropertyBlock> block);
};

}  // namespace qx
