#pragma once

#include "engine/math/color.h"
#include "render/instances/asset_types.h"

namespace qx {

// The game's side of the render settings. The render task reads it.
class GameGlobalSetting {
 public:
  // Takes the values below from GameAssetResources, once that has loaded. Only between render tasks.
  static void UpdateGlobalParameters();

  static inline float GlobalViewDistance = 0, GlobalViewDistance2 = 0;
  // The squared distances up to which levels 0, 1 and 2 are shown: of grass, then trees, then objects.
  static inline std::array<float, 9> AssetLODDistance2{};
  static inline PerAssetType<float> VegetationShadowDistance{}, VegetationShadowLODFactor{};
  static inline Vector3 CharactorLODDistance2{25 * 25, 50 * 50, 100 * 100};
  static inline Vector3 MonsterLODDistance2{25 * 25, 50 * 50, 100 * 100};
  static inline Vector4 GlobalTreeWindParameters{0.25f, 20, 0.25f, 1},
      GlobalGrassWindParameters{0.25f, 20, 0.25f, 1};
  // Of the sun's rays, steepened so that shadows have an end.
  static inline Vector3 MainLightShadowDirection{0, 0, 0};

  // Switches, which the render task takes up at its start.
  static inline bool RenderVegetationGrass = true, RenderVegetationTree = true, RenderVegetationObject = true;
  static inline bool DebugGameStats = false;

  // The local player, in client coordinates.
  static inline bool PlayerPositionUpdated = false, PlayerMoveing = false;
  static inline Vector3 PlayerPosition{0, 0, 0}, PlayerDirection{0, 0, 0};
};

}  // namespace qx
