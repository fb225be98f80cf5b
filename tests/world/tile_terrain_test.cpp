/*
 * Builds one terrain tile, then takes it through a shift of the world, two changes of detail and
 * the delivery of its control maps. All steps work on the same object, so each starts from the
 * state that the one before has left.
 */
#include "engine/graphics/terrain.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "tests/support/engine_test.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/terrain/terrain_id.h"

namespace qx {
namespace {

using TileTerrain = EngineTest;

TEST_F(TileTerrain, KnowsItsTileAndFollowsTheWorldCentre) {
  SceneObject& object = SceneObject::Create("Terrain_1_2");
  // The object stays inactive until position, height data and collider are in place, because the
  // tile has to find them when it wakes.
  object.SetActive(false);
  object.SetPosition({1250, 0, 2500});
  object.AddComponent<Terrain>().data =
      MakeAsset<TerrainData>(3, Vector3(1250, 100, 1250), std::vector<float>(9));
  object.AddComponent<TerrainCollider>();
  HexagonTerrain& terrain = object.AddComponent<HexagonTerrain>();
  object.SetActive(true);

  EXPECT_EQ(terrain.GetTerrainID(), HTerrainID::GetTerrainID(1, 2));
  EXPECT_EQ(object.Layer(), 9);
  const Bounds first = terrain.ChunkBounds();
  // The corner plus half the size: 1250 + 625 = 1875 in x, 2500 + 625 = 3125 in z, and half the
  // height of 100 in y.
  EXPECT_THAT(first.center, IsNear(Vector3(1875, 50, 3125)));
  EXPECT_NEAR(first.extents.x, 625 + 45.10549f, 1e-3f) << "with what the border cells overhang";
  EXPECT_EQ(HexagonTerrainHelper::GetGlobalTerrainCells().size(), 314u);

  object.SetPosition({1150, 0, 2500});
  terrain.UpdateTerrainPosition({});
  // The bounds follow the shift of 100, while BaseTerrainPos keeps the place of building.
  EXPECT_THAT(terrain.ChunkBounds().center, IsNear(first.center - Vector3(100, 0, 0)));
  EXPECT_EQ(terrain.BaseTerrainPos, Vector3(1250, 0, 2500));
  EXPECT_EQ(terrain.GetTerrainID(true), HTerrainID::GetTerrainID(1, 2)) << "by where it was built";
  // The tile now spans x from 1150 to 2400, so 1160 lies inside and 2500 outside. The height of
  // 999 plays no part.
  EXPECT_TRUE(terrain.ContantPointXZ({1160, 999, 2600}));
  EXPECT_FALSE(terrain.ContantPointXZ({2500, 0, 2600}));

  // The first level of detail always applies.
  terrain.UpdateTerrainLOD(TerrainLOD::LOD_LOW);
  EXPECT_EQ(object.GetComponent<Terrain>()->pixel_error, 75);
  terrain.UpdateTerrainLOD(TerrainLOD::LOD_High);
  EXPECT_EQ(object.GetComponent<Terrain>()->pixel_error, 15);

  // The base map is not one of the three control maps, and a missing map counts as delivered.
  terrain.SetControlTexture(3, nullptr);
  for (int i = 0; i < 2; ++i) terrain.SetControlTexture(i, nullptr);
  EXPECT_FALSE(terrain.IsControlTextureLoadFinished());
  terrain.SetControlTexture(2, nullptr);
  EXPECT_TRUE(terrain.IsControlTextureLoadFinished());
  terrain.ReleaseHexagonTerrain();
  EXPECT_FALSE(terrain.IsControlTextureLoadFinished()) << "a pooled one waits for its next tile's maps";
}

}  // namespace
}  // namespace qx
