#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "engine/base/block_pool.h"

namespace qx {

class SceneObjectSerializer;
class SubSceneSerializer;

// A record that the render worker has found in view, waiting for the main thread to create it.
struct VisibleRecord {
  SubSceneSerializer* tile;
  SceneObjectSerializer* record;
};

// The records of one tile that wait, by hexagon cell, to come into view.
class SubSceneTemplateInstancesLoader {
 public:
  static constexpr float ALWAYS_VISIBLE_RADIUS = 25;

  // With `preload` the initial load waits for it.
  static void LoadTemplateInstance(SubSceneSerializer& tile, SceneObjectSerializer& record, bool preload);

  void AddCellTemplateInstance(SceneObjectSerializer& record);
  void ClearInstances() { CellTemplateInstances.clear(); }
  // Creates all of a cell's records, in view or not.
  void VisibleCellInstances(SubSceneSerializer& tile, int cell_id);
  // For the render worker: moves the cell's records that are near enough and in view to `queue`. A layer
  // without a distance of its own has `view_distance`.
  void PrepearForVisibleThread(int cell_id, SubSceneSerializer& tile, std::vector<VisibleRecord>& queue,
                               float view_distance, std::span<const float> layer_distances);

 private:
  // Tiles come and go as the player runs: their lists take their room from the pool, where the tiles that
  // went before left theirs.
  using Records = PoolVector<SceneObjectSerializer*>;
  std::unordered_map<int, Records, std::hash<int>, std::equal_to<int>,
                     PoolAllocator<std::pair<const int, Records>>>
      CellTemplateInstances;
};

}  // namespace qx
