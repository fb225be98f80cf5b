#pragma once

#include "engine/math/color.h"
#include "render/instances/asset_types.h"

namespace qx {

// The game's side of the render settings. Most of it is worked out again once a frame, between render tasks,
// and the render task reads it. The arrays are never replaced, so a reference to one stays current.
class GameGlobalSetting {
 public:
  // Takes the values below from GameAssetResources, once that has loaded; until then nothing changes.
  static void UpdateGlobalParameters();

  // By asset type. Distances are metres; a name that ends in 2 holds squares.
  static float GetLOD0Distance(AssetType type) { return VegetationLOD0Distance[Index(type)]; }
  static float GetLOD1Distance(AssetType type) { return VegetationLOD1Distance[Index(type)]; }
  static float GetLOD2Distance(AssetType type) { return VegetationLOD2Distance[Index(type)]; }
  static float GetLOD0Distance2(AssetType type) { return VegetationLOD0Distance2[Index(type)]; }
  static float GetLOD1Distance2(AssetType type) { return VegetationLOD1Distance2[Index(type)]; }
  static float GetLOD2Distance2(AssetType type) { return VegetationLOD2Distance2[Index(type)]; }
  static PerAssetType<float>& GetVegetationShadowDistance() { return VegetationShadowDistance; }
  static PerAssetType<float>& GetVegetationShadowLODFactor() { return VegetationShadowLODFactor; }
  static std::array<float, 9>& GetAssetLODDistance2() { return AssetLODDistance2; }

  static inline float VegetationCullWaterDistance = 0.25f;
  static inline bool ForceGlobalLODDistance = false;
  static inline bool VegetationEditorMode = false, TerrainSplatEditorMode = false;

  // Switches, which the render task takes up at its start.
  static inline bool RenderVegetationGrass = true, RenderVegetationTree = true, RenderVegetationObject = true;
  static inline bool DebugGameStats = false;

  // Debug views, from the global resources.
  static inline bool DebugSceneStreaming = false, DebugSceneCulling = false;
  static inline int DebugSceneCullingID = -1;
  static inline bool DebugDrawHexagonTerrain = false, DebugDrawOctreeTerrain = false;
  static inline bool DebugDrawGrassLOD = false, DebugDrawTreeLOD = false, DebugDrawObjectLOD = false;
  static inline bool DebugDrawShadowDistance = false;
  static inline Color DebugDrawGrassColor{0, 1, 0, 1}, DebugDrawTreeColor{1, 0.92156863f, 0.015686275f, 1},
      DebugDrawObjectColor{1, 0, 0, 1}, DebugDrawShadowColor{0, 1, 0, 1};

  // The local player, in client coordinates.
  static inline bool PlayerPositionUpdated = false, PlayerMoveing = false;
  static inline Vector3 PlayerPosition{0, 0, 0}, PlayerDirection{0, 0, 0};

  static inline Vector4 GlobalTreeWindParameters{0.25f, 20, 0.25f, 1},
      GlobalGrassWindParameters{0.25f, 20, 0.25f, 1};
  static inline float GlobalViewDistance = 0, GlobalViewDistance2 = 0;
  // Of the sun's rays, steepened so that shadows have an end.
  static inline Vector3 MainLightShadowDirection{0, 0, 0};
  static inline PerAssetType<float> VegetationLOD0Distance{}, VegetationLOD1Distance{},
      VegetationLOD2Distance{};
  static inline PerAssetType<float> VegetationLOD0Distance2{}, VegetationLOD1Distance2{},
      VegetationLOD2Distance2{};
  static inline PerAssetType<float> VegetationShadowDistance{}, VegetationShadowLODFactor{};
  // Where levels 0, 1 and 2 of unit visuals end, squared. Units are drawn before the global resources load.
  static inline Vector3 CharactorLODDistance2{25 * 25, 50 * 50, 100 * 100};
  static inline Vector3 MonsterLODDistance2{25 * 25, 50 * 50, 100 * 100};
  // Grass levels 0, 1 and 2, then those of trees, then of objects.
  static inline std::array<float, 9> AssetLODDistance2{};

 private:
  static size_t Index(AssetType type) { return static_cast<size_t>(type); }
};

}  // namespace qx
