/*
 * Checks how a square of terrain tiles follows the eye as it crosses a tile border. A generated
 * map of flat tiles is served as content, the manager is stepped until its buffers and displays
 * are valid, and then one refresh at the next tile shows which of them were reused. The index
 * arithmetic behind this is tested by itself, on plain numbers.
 */
#include "engine/assets/template.h"
#include "engine/graphics/image.h"
#include "engine/graphics/terrain.h"
#include "engine/graphics/terrain_data.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "render/instances/data/game_asset_instances.h"
#include "tests/support/engine_test.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/terrain/terrain_assets.h"
#include "world/terrain/terrain_height_map.h"
#include "world/terrain/terrain_manager.h"

namespace qx {
namespace {

using OlderStreamer = EngineTest;

TEST(OlderStreamerIndexes, KeysAndRowsCountNegativesApart) {
  // The expected tiles match cutting toward zero and then taking one off for negatives: -1 gives
  // -1, but -1000 gives -2, where rounding down would give -1. Tile 0 thus starts at 0 and ends
  // before 1000.
  const struct {
    float offset;
    int tile;
  } rows[] = {{-1, -1}, {999.9f, 0}, {-1000, -2}, {1000, 1}};
  for (const auto& [offset, tile] : rows)
    EXPECT_EQ(TerrainManager::GetPosRowAndCol({offset, 0, 0}).x, tile) << offset;
  // A negative row shows up as bit 15 above its magnitude: 0x8000 for the sign plus 1. The loop
  // below checks that keys with either part negative turn back into the same index.
  EXPECT_EQ(TerrainIndex::Key(0, -1), 0x8001);
  for (const TerrainIndex index : {TerrainIndex{-3, 5}, TerrainIndex{7, -12}, TerrainIndex{0, 0}})
    EXPECT_EQ(TerrainIndex::GetIndex(index.Key()), index);
}

// The seven files of every tile from -3 to 3 both ways, all flat.
std::map<std::string, std::string> TestMap() {
  std::map<std::string, std::string> files;
  // Nine samples make a three by three grid, and leaving them at zero keeps the ground flat.
  const std::string ground(AsText(TerrainData(3, {1000, 10, 1000}, std::vector<float>(9)).Encode()));
  TerrainHeightMap heights;
  heights.HeightmapWidth = heights.HeightmapHeight = 2;
  heights.TerrainSize = {1000, 10, 1000};
  heights.Heights.assign(4, 0);
  const std::string height_map(AsText(heights.Encode()));
  const std::string instances(AsText(GameAssetInstances().Encode()));
  const std::string map(AsText(Image(1, 1).EncodePng()));
  for (int x = -3; x <= 3; ++x) {
    for (int z = -3; z <= 3; ++z) {
      const std::string base = fmt::format("TestMap/Terrain_{0}_{1}/Terrain_{0}_{1}", x, z);
      files[base + ".terrain.asset.bytes"] = ground;
      files[base + "_heightmap.heights.asset.bytes"] = height_map;
      files[base + "_grass.instances.asset.bytes"] = instances;
      files[base + "_tree.instances.asset.bytes"] = instances;
      for (int i = 0; i < 3; ++i) files[fmt::format("{}_L_0_C_{}.png", base, i)] = map;
    }
  }
  return files;
}

TEST_F(OlderStreamer, MovingOneTileKeepsTwentyBuffersAndSixDisplays) {
  UseContent(TestMap());
  auto display = SceneObject::CreateDormant("Display");
  display->AddComponent<Terrain>();
  display->AddComponent<TerrainCollider>();
  display->AddComponent<HexagonTerrain>();
  SceneObject& holder = SceneObject::Create("Terrains");
  TerrainManager& manager = holder.AddComponent<TerrainManager>();
  manager.TerrainObjectTemplate = MakeAsset<Template>(std::move(display));
  manager.TerrainAssetTemplate = MakeAsset<TerrainAssets>();
  Step();
  ASSERT_TRUE(manager.IsValid());
  EXPECT_EQ(TerrainManager::Instance(), &manager);

  const auto refresh = [&](const Vector3& eye) {
    manager.RefreshTerrainByPos(eye);
    for (TerrainDisplay& slot : manager.m_arTerrainsDisplay) slot.Update();
  };
  const auto buffers = [&] {
    std::set<TerrainBufferData*> held;
    for (const auto& buffer : manager.m_arTerrainDataBuffer) held.insert(buffer.get());
    return held;
  };
  const Vector3 here{500, 0, 500};
  const auto all_loaded = [&] {
    return std::ranges::all_of(manager.m_arTerrainsDisplay, &TerrainDisplay::IsValid) &&
           std::ranges::all_of(manager.m_arTerrainDataBuffer,
                               [](const auto& buffer) { return buffer->IsValid(); });
  };
  ASSERT_TRUE(StepUntil([&] {
    refresh(here);
    return all_loaded();
  }));
  EXPECT_TRUE(Scenes::Find("Terrain_-1_-1"));
  EXPECT_EQ(manager.GetTargetDisplay(here)->m_rTerrainObj->Position(), Vector3(0, 0, 0));
  const std::set before = buffers();
  std::vector<TerrainIndex> shown;
  for (const TerrainDisplay& slot : manager.m_arTerrainsDisplay) shown.push_back(slot.Index());

  // The eye goes from tile 0 to tile 1. No step runs between this refresh and the counts, so what
  // it began to load still counts as loading.
  refresh(here + Vector3(1000, 0, 0));
  const std::set after = buffers();
  std::vector<TerrainBufferData*> kept;
  // set_intersection needs both ranges sorted alike, which two std::sets of pointers give.
  std::ranges::set_intersection(before, after, std::back_inserter(kept));
  EXPECT_EQ(kept.size(), 25u) << "the buffers are reused, not made";
  int loading = 0, retargeted = 0;
  for (const auto& buffer : manager.m_arTerrainDataBuffer) loading += buffer->IsValid() ? 0 : 1;
  for (size_t i = 0; i < shown.size(); ++i)
    retargeted += shown[i] == manager.m_arTerrainsDisplay[i].Index() ? 0 : 1;
  // The square of 25 buffers loses one column of five tiles and gains another, so 5 load and 20
  // keep their data. Of the nine displays one column of 3 changes its tile.
  EXPECT_EQ(loading, 5);
  EXPECT_EQ(retargeted, 3);
  ASSERT_TRUE(StepUntil([&] {
    refresh(here + Vector3(1000, 0, 0));
    return all_loaded();
  }));
  EXPECT_TRUE(Scenes::Find("Terrain_2_1"));
  TakeErrors();
}

}  // namespace
}  // namespace qx
