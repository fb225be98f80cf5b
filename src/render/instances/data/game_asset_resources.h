#pragma once

#include <vector>

#include "render/instances/data/game_assets.h"

namespace qx {

// Everything that tiles may place, and how far it is seen. There is one for the whole run.
class GameAssetResources : public DataAsset {
 public:
  static constexpr std::string_view ResourcePath = "Global/GameAssetResources";

  // Missing until it has loaded; the first call starts that. A failed load is not tried again.
  static Ref<GameAssetResources> Manager();
  // Takes the place of the load, unless one is installed already.
  static void ConfigGameAssetResource(Ref<GameAssetResources> resource);

  // -1 if there is no such asset. The render task may ask.
  static int GetItemIDByAssetGUID(int32_t guid);
  // Null if there is no such asset. The record lives as long as the collection that comes with it.
  static AssetInfo* GetGameAssetInfo(int32_t guid, Ref<qx::GameAssets>& collection);

  std::vector<Ref<qx::GameAssets>> GameAssets;
  Vector4 GamGlobalTreeWindParameters{1, 1, 1, 1}, GamGlobalGrassWindParameters{1, 1, 1, 1};
  float GlobalViewDistance = 150;

  // x is for grass, y for trees and z for objects. Distances are metres.
  Vector3 VegetationShadowDistance{10, 20, 20};
  Vector3 VegetationShadowLODFactor{0.5f, 0.5f, 0.5f};  // The share of that with the finer shadow mesh.
  Vector4 LOD0DistanceParameters{100, 100, 100, 100};
  Vector4 LOD1DistanceParameters{150, 150, 150, 150};
  Vector4 LOD2DistanceParameters{200, 200, 200, 200};

  // Where levels 0, 1 and 2 of units end.
  Vector3 CharactorLODParameters{25, 50, 100}, MonsterLODParameters{25, 50, 100};

  bool DebugSceneStreaming = false, DebugSceneCulling = false;
  int32_t DebugSceneCullingID = -1;
  bool DebugDrawHexagonTerrain = false, DebugDrawOctreeTerrain = false;
  bool DebugDrawGrassLOD = false, DebugDrawTreeLOD = false, DebugDrawObjectLOD = false,
       DebugDrawShadow = false;
  Color DebugDrawGrassColor{0, 1, 0, 1}, DebugDrawTreeColor{1, 0.92156863f, 0.015686275f, 1};
  Color DebugDrawObjectColor{1, 0, 0, 1}, DebugDrawShadowColor{0, 0, 1, 1};
};

}  // namespace qx
