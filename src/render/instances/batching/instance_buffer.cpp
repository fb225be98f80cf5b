/*
 * Lends out instance buffers and property blocks and takes them back for reuse. Buffers are filed
 * by capacity, so level slots that come to the same size share them, and a new one is made only
 * when that size has none free. Ownership of a buffer moves to the taker and back.
 */
#include "render/instances/batching/instance_buffer.h"

#include "core/engine_helper.h"

namespace qx {
namespace {

constexpr std::array BUFFER_LENGTH_LOD_FACTOR{1, 2, 4, 2, 2};

struct SizeClass {
  std::vector<std::unique_ptr<AssetInstanceBuffer>> free;
  int made = 0;
};
std::map<int, SizeClass>& by_capacity = *new std::map<int, SizeClass>;
std::vector<std::shared_ptr<PropertyBlock>>& blocks = *new std::vector<std::shared_ptr<PropertyBlock>>;

}  // namespace

std::unique_ptr<AssetInstanceBuffer> AssetInstanceBufferPool::GetNewMatrixList(EViewLOD slot,
                                                                               int count_per_cell) {
  // With 100 per cell and the slot at index 2, 400 are wanted, and the capacity becomes 512 if the
  // size limits allow it.
  const int wanted = count_per_cell * BUFFER_LENGTH_LOD_FACTOR.at(static_cast<size_t>(slot));
  const int capacity = EngineHelper::RoundToNextPowerOfTwo(Clamp(wanted, MIN_BUFFER_SIZE, MAX_BUFFER_SIZE));
  SizeClass& pool = by_capacity[capacity];
  if (pool.free.empty()) {
    // Counts buffers ever made of this size, so it does not fall when one is returned.
    ++pool.made;
    return std::make_unique<AssetInstanceBuffer>(capacity);
  }
  std::unique_ptr<AssetInstanceBuffer> buffer = std::move(pool.free.back());
  pool.free.pop_back();
  return buffer;
}

void AssetInstanceBufferPool::RecycleMatrixList(std::unique_ptr<AssetInstanceBuffer> buffer) {
  if (!buffer) return;
  // Emptied on return, so a reused buffer starts without old instances.
  buffer->Clear();
  SizeClass& pool = by_capacity[buffer->MaxCount()];
  pool.free.push_back(std::move(buffer));
}

void AssetInstanceBufferPool::GetInstanceBufStats(std::string& text) {
  text += "[P]Buffer:";
  for (const auto& [capacity, pool] : by_capacity)
    fmt::format_to(std::back_inserter(text), " {}/[{}]", pool.made, capacity);
  text += '\n';
}

std::shared_ptr<PropertyBlock> AssetInstanceBufferPool::GetNewMaterialPropertyBlock() {
  // Blocks are not cleared here, so a reused one comes as its last user returned it.
  if (blocks.empty()) return std::make_shared<PropertyBlock>();
  std::shared_ptr<PropertyBlock> block = std::move(blocks.back());
  blocks.pop_back();
  return block;
}

void AssetInstanceBufferPool::RecycleMaterialPropertyBlock(std::shared_ptr<PropertyBlock> block) {
  if (block) blocks.push_back(std::move(block));
}

}  // namespace qx
