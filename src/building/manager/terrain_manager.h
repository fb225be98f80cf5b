#pragma once

#include <map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Terrain;
class TerrainData;

namespace Building::Manager {

// Keeps the engine terrain of a scene that carries it as it was: its details and heights are saved when it
// starts and written back when the game quits, which undoes whatever play did to them. Not the streamer of
// terrain tiles.
class TerrainManager : public Component {
 public:
  // Makes one that outlives scene changes, unless there is one.
  static void Initialize();

  void OnCreate() override;
  void OnQuit() override { LoadTerrainData(); }

  void SaveTerrainData();
  void LoadTerrainData();
  // Whether a detail grows within `radius` detail cells of the position, not counting the bounds.
  bool CheckDetailtAt(const Vector3& position, float radius) const;

  static inline Handle<TerrainManager> Instance;
  Handle<Terrain> ActiveTerrain;
  Ref<TerrainData> Data;
  // Saved counts of each detail layer, in rows along z.
  std::map<int, std::vector<std::vector<int>>> TerrainDetails;
  std::vector<std::vector<float>> TerrainHeights;  // In rows along z.
  bool IsInitialized = false;
};

// Markers of what a piece may stand on.
class SurfaceCollider : public Component {};
class VoxelTerrainCollider : public Component {};

enum class SupportType : int32_t {
  AnyCollider = 0,
  TerrainCollider = 1,
  VoxelTerrainCollider = 2,
  SurfaceCollider = 3
};

}  // namespace Building::Manager
}  // namespace qx
