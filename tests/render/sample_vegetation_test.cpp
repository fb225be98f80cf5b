/*
 * Loads the sample vegetation as the running game would and checks that it is consistent. The
 * shared resources come first, because the items of a tile name their assets by GUID and are
 * looked up there. Both loads finish during later frames, so the test steps until they arrive.
 */
#include "engine/graphics/mesh.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/instances/data/game_asset_resources.h"
#include "resources/resource_manager.h"
#include "tests/support/engine_test.h"
#include "world/streaming/world_assets.h"

namespace qx {
namespace {

using SampleVegetation = EngineTest;

TEST_F(SampleVegetation, NamesThreeLevelsOfEachAssetAndPlacesThemInTheSpawnTile) {
  ASSERT_FALSE(GameAssetResources::Manager());
  ASSERT_TRUE(StepUntil([] { return static_cast<bool>(GameAssetResources::Manager()); }));
  const GameAssetResources& resources = *GameAssetResources::Manager();
  ASSERT_EQ(resources.GameAssets.size(), 3u);
  for (const Ref<GameAssets>& collection : resources.GameAssets) {
    ASSERT_TRUE(collection && collection->AssetMaterial);
    for (const AssetInfo& info : collection->Assets) {
      ASSERT_TRUE(info.AssetLOD && info.AssetLOD1 && info.AssetLOD2) << info.AssetName;
      // Light enough for the lowest quality on a software rasteriser.
      EXPECT_LT(info.AssetLOD2->indices.size(), info.AssetLOD->indices.size()) << info.AssetName;
      // 160 triangles of three indices each, so at most 480.
      EXPECT_LE(info.AssetLOD->indices.size(), 3u * 160) << info.AssetName;
    }
  }

  Ref<GameAssetInstances> tile;
  // The callback may run in a later frame and writes to the local by reference, so the test must
  // not leave this scope before the load is done.
  LoadWorldAsset<GameAssetInstances>(TileFile::BasePath("Island", 2, 3) + TileFile::kGrass,
                                     [&](Ref<GameAssetInstances> loaded) { tile = loaded; });
  ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(tile); }));
  PerAssetType<int> placed{};
  for (GameAssetLayerCell& cell : tile->AssetChunks) {
    // If two cells shared a ChunkID, the lookup could return just one of them and the address of
    // the other would not match.
    ASSERT_EQ(tile->GetAssetLayerCell(cell.ChunkID), &cell) << "one record for each hexagon";
    for (const GameAssetLayerItems& item : cell.ChunkAssetItems) {
      Ref<GameAssets> collection;
      ASSERT_TRUE(GameAssetResources::GetGameAssetInfo(item.AssetGUID, collection));
      int count = 0;
      for (int arc = 0; arc < AssetLayerInfo::ARC_NUM; ++arc) {
        count += item.Count(arc, cell);
        // Grass is counted but its entries are not looked up as instances. The count has to come
        // before this line, or grass would fail the total below.
        if (collection->Type == AssetType::Asset_Grass) continue;
        for (const uint16_t entry : item.Entries(arc, cell)) EXPECT_TRUE(tile->InstanceAt(entry));
      }
      EXPECT_EQ(count, item.TotalCount);
      placed[static_cast<size_t>(collection->Type)] += count;
    }
  }
  // Lower bounds by asset type, so small changes to the tile do not break the test.
  EXPECT_GT(placed[0], 10'000);
  EXPECT_GT(placed[1], 500);
  EXPECT_GT(placed[2], 20);
}

}  // namespace
}  // namespace qx
