#pragma once

#include "engine/base/block_pool.h"
#include "engine/graphics/sphere_watch.h"
#include "engine/math/geometry.h"

namespace qx {

class SceneObjectSerializer;
class SubSceneSerializer;

struct BatchedCellBounds {
  int BatchedCellID = 0;
  Bounds BatchedCellBound;  // In server coordinates.
};

struct BatchedCellInstance {
  bool IsVisible() const { return Visible.value_or(false); }

  BatchedCellBounds cell;
  std::optional<bool> Visible;
  bool ShadowVisible = false;
  PoolVector<SceneObjectSerializer*> BatchedCellObjects;  // Its room is that of tiles gone before.
};

// The groups of a tile's cliffs and buildings that are shown, hidden and given shadows together, by distance
// and view. Their colliders stay throughout.
class BatchedCells {
 public:
  // Id 0 is no cell, and of a repeated id the first counts.
  void Create(std::span<const BatchedCellBounds> stored);
  void Add(SceneObjectSerializer& record);
  // Watches the cells from the game's camera, at their places for the present world centre.
  void Place(SubSceneSerializer& tile);
  void SetActive(bool active);
  void Clear();

  bool IsWatching() const { return watch_ && watch_->enabled; }
  int Count() const { return static_cast<int>(cells_.size()); }

 private:
  BatchedCellInstance* Find(int id);
  void OnCellCullingGroupChange(const SphereWatch::Change& change, SubSceneSerializer& tile);

  PoolVector<BatchedCellInstance> cells_;
  std::unique_ptr<SphereWatch> watch_;
  bool active_ = true;
};

}  // namespace qx
