/*
 * Checks how TerrainManager finds grass and other details around a point and how it restores the
 * ground on quitting. Initialize picks up the terrain of the scene, so Ground has to run before
 * it. Without a terrain the instance still exists, but it stays uninitialized and its calls have
 * no effect.
 */
#include "building/manager/terrain_manager.h"
#include "engine/graphics/terrain.h"
#include "engine/scene/scene_object.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using Building::Manager::TerrainManager;
using TerrainManagerTest = EngineTest;

// 9 by 9 heights over 8 metres, with one detail layer of 8 by 8 cells: a metre a cell.
Terrain& Ground(const Vector3& position) {
  auto data = MakeAsset<TerrainData>(9, Vector3(8, 10, 8), std::vector<float>(81, 0.5f));
  // The prototype goes in first, since layer 0, which the tests read and write, belongs to it.
  data->detail_prototypes.emplace_back();
  data->SetDetailResolution(8);
  data->RefreshPrototypes();
  SceneObject& object = SceneObject::Create("Ground");
  object.SetPosition(position);
  Terrain& terrain = object.AddComponent<Terrain>();
  terrain.data = data;
  return terrain;
}

TEST_F(TerrainManagerTest, DetailsCountOnlyStrictlyInsideTheRadius) {
  Terrain& ground = Ground({10, 0, 10});
  std::vector<int32_t> counts(64);
  counts[3 * 8 + 5] = 2;  // Row 3 (z), column 5 (x).
  ground.data->SetDetailLayer(0, counts);
  TerrainManager::Initialize();
  TerrainManager& manager = *TerrainManager::Instance;
  ASSERT_TRUE(manager.IsInitialized);

  // The cell is measured from its corner, at (10 + 5, 10 + 3) = (15, 13). From (14, 13) the
  // distance is exactly 1, so radius 1 misses and 1.5 finds it; from (15, 11) it is 2. The last
  // point lies off the ground altogether.
  const struct {
    Vector3 position;
    float radius;
    bool found;
  } cases[] = {{{15, 0, 13}, 0.5f, true}, {{14, 0, 13}, 1, false},   {{14, 0, 13}, 1.5f, true},
               {{15, 0, 11}, 2, false},   {{15, 0, 11}, 2.5f, true}, {{5, 0, 5}, 3, false}};
  for (const auto& [position, radius, found] : cases)
    EXPECT_EQ(manager.CheckDetailtAt(position, radius), found) << fmt::format("{} {}", position, radius);
}

TEST_F(TerrainManagerTest, QuittingWritesTheSavedGroundBack) {
  Terrain& ground = Ground(kZero);
  TerrainManager::Initialize();
  // Changed after Initialize, so OnQuit must bring back the state from before: heights of 0.5 and
  // empty details.
  std::vector<float> dug(81, 0.1f);
  ground.data->SetHeights(dug);
  ground.data->SetDetailLayer(0, std::vector<int32_t>(64, 3));
  TerrainManager::Instance->OnQuit();
  EXPECT_EQ(ground.data->Heights(), std::vector<float>(81, 0.5f));
  EXPECT_EQ(ground.data->GetDetailLayer(0), std::vector<int32_t>(64));
  // A radius of 8 around the middle covers the whole ground, whose corners are about 5.7 away.
  EXPECT_FALSE(TerrainManager::Instance->CheckDetailtAt({4, 0, 4}, 8));
}

TEST_F(TerrainManagerTest, WithoutATerrainItDoesNothing) {
  TerrainManager::Initialize();
  TerrainManager& manager = *TerrainManager::Instance;
  EXPECT_FALSE(manager.IsInitialized);
  manager.SaveTerrainData();
  manager.LoadTerrainData();
  EXPECT_TRUE(manager.TerrainDetails.empty());
  EXPECT_FALSE(manager.CheckDetailtAt(kZero, 100));
}

}  // namespace
}  // namespace qx
