/*
 * Exercises the stored vegetation data from packing to lookup. Instances are packed into a tile's
 * parallel arrays by hand or through the exporter, then read back by index, cell and arc. Hashes
 * of asset ids lead to the asset entries, so the hash is compared with a plain reference kept
 * here. Mesh radii and the octree's growth, offsets and distance queries are checked as well. The
 * installed resources, the wind and the camera position are static state, which the tests set
 * before the calls that read them.
 */
#include "core/util/string_hash.h"
#include "engine/graphics/mesh.h"
#include "render/instances/data/bounds_octree.h"
#include "render/instances/data/game_asset_resources.h"
#include "render/instances/data/terrain_vegetation_export.h"
#include "render/settings/game_global_setting.h"
#include "render/view/camera_helper.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using InstanceData = EngineTest;

// A tile with one instance at index 1, packed by hand.
Ref<GameAssetInstances> OneInstance(uint16_t r, uint16_t s) {
  // Index 0 stays zero in each array, which leaves index 1 as the one filled slot. The two bytes
  // of r are two angles; s holds the third angle in its high byte and the scale in its low byte.
  const auto tile = MakeAsset<GameAssetInstances>();
  tile->Xs = {0, 16383};
  tile->Zs = {0, 32766};
  tile->Rs = {0, r};
  tile->Ss = {0, s};
  tile->Hash = {0, 77};
  return tile;
}

TEST_F(InstanceData, PackedTreesAndGrassUnpackToWholeDegreesMetresAndSteps) {
  // A byte stands for byte * 360 / 255 degrees with the fraction dropped, not rounded: 3 gives
  // 4.24 and so 4, 191 gives 269.6 and so 269, and 255 is the full 360.
  const struct {
    uint8_t byte;
    int degrees;
  } angles[] = {{0, 0}, {3, 4}, {64, 90}, {128, 180}, {191, 269}, {255, 360}};
  for (const auto& [byte, degrees] : angles) {
    const auto placed =
        OneInstance(static_cast<uint16_t>(byte << 8 | byte), static_cast<uint16_t>(byte << 8))->InstanceAt(1);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->rotation, Vector3Int(degrees, degrees, degrees)) << int{byte};
  }
  // The scale is byte * 10 / 255 and keeps its fraction, so 128 gives 5.0196.
  const struct {
    uint8_t byte;
    float scale;
  } scales[] = {{0, 0}, {128, 5.0196f}, {255, 10}};
  for (const auto& [byte, scale] : scales)
    EXPECT_NEAR(OneInstance(0, byte)->InstanceAt(1)->scale, scale, 1e-3f);

  // Both axes share one step of about 0.061 metres: 16383 steps make 1000 metres and 32766 make
  // 2000.
  const auto placed = OneInstance(0, 0)->InstanceAt(1);
  EXPECT_NEAR(placed->position.x, 1000.00006f, 1e-3f);
  EXPECT_NEAR(placed->position.z, 2000.0001f, 1e-3f);
  EXPECT_EQ(placed->position.y, 0) << "no heights are stored";
  EXPECT_EQ(placed->hash, 77);

  const GrassPatch full = GameAssetInstances::PatchOf(0, 0xFF);
  EXPECT_EQ(full.resolution, 14);
  EXPECT_EQ(full.scale, 1);
  EXPECT_EQ(full.z, 0x180) << "the byte's two low bits are z's top bits";
  // The low nine bits of the first argument are x, so 0x01FF gives x 511 and leaves z at 0.
  const GrassPatch corner = GameAssetInstances::PatchOf(0x01FF, 0);
  EXPECT_EQ(Vector2Int(corner.x, corner.z), Vector2Int(511, 0));
}

TEST_F(InstanceData, EmptySlotsAndIndexesOrTablesPastTheArraysGiveNothing) {
  const Ref<GameAssetInstances> tile = OneInstance(0, 0);
  EXPECT_FALSE(tile->InstanceAt(0)) << "index 0 is an empty slot";
  EXPECT_FALSE(tile->InstanceAt(2));
  tile->Hash.pop_back();
  EXPECT_FALSE(tile->InstanceAt(1)) << "every array must hold the index";

  GameAssetLayerCell cell;
  cell.BatchedVegetationIndex = {1, 1, 1};
  // Six starts are followed by six counts. Arc 1 starts at 1 with 2 entries and ends exactly at
  // the third index, so it is whole. Arc 2 starts at 2 and asks for 5, which would end at 7, and
  // gets nothing rather than the one entry that exists. Item index 1 would need a second group of
  // twelve numbers, which this table lacks.
  cell.BatchedArcIndexLength = {0, 1, 2, 0, 0, 0, /* counts */ 1, 2, 5, 0, 0, 0};
  const struct {
    int32_t index;
    int arc;
    size_t count;
  } cases[] = {{0, 0, 1}, {0, 1, 2}, {0, 2, 0} /* runs past the entries */, {0, 6, 0}, {-1, 0, 0}, {1, 5, 0}};
  for (const auto& [index, arc, count] : cases) {
    GameAssetLayerItems item;
    item.Index = index;
    EXPECT_EQ(item.Entries(arc, cell).size(), count) << index << " " << arc;
  }

  Bytes file = tile->Encode();
  EXPECT_TRUE(GameAssetInstances::Decode(file));
  // One byte short is enough for Decode to throw instead of returning a partly filled tile.
  file.resize(file.size() - 1);
  EXPECT_THROW(GameAssetInstances::Decode(file), Error);

  // A count of cells that the rest of the file could not hold is refused before the cells are made.
  const Bytes empty = MakeAsset<GameAssetInstances>()->Encode();
  // The file of an empty tile ends in its four-byte cell count, which is cut off here and replaced
  // by 0x00100000, lowest byte first.
  Bytes crowded(empty.begin(), empty.end() - 4);
  for (const uint8_t byte : {0x00, 0x00, 0x10, 0x00}) crowded.push_back(byte);  // 1 048 576 cells.
  // One spare byte per claimed cell makes the file look large enough to a check that forgets the
  // size of a cell; at 18 bytes each the cells would need 18,874,368 bytes.
  crowded.resize(crowded.size() + (1 << 20));
  EXPECT_THAT(ErrorOf([&] { GameAssetInstances::Decode(crowded); }),
              HasSubstr("counts 1048576 entries of 18 bytes"));
}

TEST_F(InstanceData, CellsAreFoundByIdAndForgetTheRenderersNotesAfterARelease) {
  TerrainVegetationExport exporter(1250);
  // The first pair is the cell's id and the arc, so the instance added under {107, 3} is later
  // counted in cell 107 at arc 3.
  exporter.AddInstance({105, 0}, 1, {{1, 2, 3}, {0, 90, 0}, 1, 9});
  exporter.AddInstance({107, 3}, 1, {{4, 5, 6}, {0, 0, 0}, 1, 9});
  const Ref<GameAssetInstances> tile = exporter.Finish();
  tile->AssetChunks.push_back(tile->AssetChunks.front());  // A second cell 105, which is never found.
  // The 42 marks the duplicate: a lookup of 105 that returned it would show 42 where the first
  // cell shows -1.
  tile->AssetChunks.back().CellIndex = 42;
  tile->OnAfterDeserialize();

  GameAssetLayerCell* cell = tile->GetAssetLayerCell(105);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->CellIndex, -1);
  EXPECT_FALSE(tile->GetAssetLayerCell(106));
  ASSERT_TRUE(tile->GetAssetLayerCell(107));
  EXPECT_EQ(tile->GetAssetLayerCell(107)->ChunkAssetItems.front().Count(3, *tile->GetAssetLayerCell(107)), 1);

  // These stand for notes left by the renderer. CheckCellReset must keep them until the tile has
  // been released, and then clear the LOD and the batcher index but not CellIndex.
  cell->CellIndex = 3;
  cell->TreeAssetLOD = EViewLOD::LOD0;
  cell->ChunkAssetItems.front().BatcherIndex = 4;
  cell->CheckCellReset(tile.Get());
  EXPECT_EQ(cell->TreeAssetLOD, EViewLOD::LOD0) << "nothing was released";
  Step(2);
  tile->ReleaseInstance();
  // The release leaves the cells where they are, so the pointer taken earlier is still the right
  // one to use below.
  ASSERT_EQ(tile->GetAssetLayerCell(105), cell);
  cell->CheckCellReset(tile.Get());
  EXPECT_EQ(cell->TreeAssetLOD, EViewLOD::InVisible);
  EXPECT_EQ(cell->ChunkAssetItems.front().BatcherIndex, -1);
  EXPECT_EQ(cell->CellIndex, 3) << "the tile's own note stays";

  GameAssetLayerCell near, far;
  // The difference counts, not the whole metres of each distance: 3.2 - 2.5 is 0.7 and compares
  // equal although 2 and 3 differ, while 4 - 2.5 is 1.5 and puts the nearer cell first.
  near.DistanceFromCamera = 2.5f;
  far.DistanceFromCamera = 3.2f;
  EXPECT_EQ(far.CompareTo(near), 0) << "less than a metre apart";
  far.DistanceFromCamera = 4;
  EXPECT_EQ(near.CompareTo(far), -1);
}

TEST_F(InstanceData, AnglesPackIntoBytes) {
  // Angles are brought into one turn, scaled by 255 / 360 and cut to a whole number: -90 becomes
  // 270 and gives 191.25, so 191, and 400 becomes 40 and gives 28. A full 360 stays 255 and does
  // not wrap to 0.
  const struct {
    float degrees;
    int byte;
  } cases[] = {{90, 63}, {-90, 191}, {360, 255}, {400, 28}};
  for (const auto& [degrees, byte] : cases)
    EXPECT_EQ(TerrainVegetationExport::AngleFloatToByte(degrees), byte) << degrees;
  // Packing loses up to a step and a bit: 90 degrees is stored as 63, and 63 * 360 / 255 is 88.9.
  EXPECT_EQ(static_cast<int>(TerrainVegetationExport::AngleByteToFloat(63)), 88);
}

// The hash as it was first written, over the whole text made UTF-16.
int32_t HashOfUtf16(std::string_view text) {
  // Units at even places feed the first half and those at odd places the second, up to the first
  // zero unit. The arithmetic is unsigned because it is meant to wrap; only the sum is turned into
  // a signed number.
  uint32_t halves[] = {5381, 5381};
  const std::u16string units = ToUtf16(text);
  for (size_t i = 0; i < units.size() && units[i] != 0; ++i) halves[i % 2] = halves[i % 2] * 33 ^ units[i];
  return static_cast<int32_t>(halves[0] + halves[1] * 1566083941);
}

// Stored tiles and instance data hold these hashes, so every text must keep its hash to the bit, malformed
// ones too, and hashing allocates nothing.
TEST(StringHashes, AreThoseOfTheTextMadeUtf16WithoutAllocating) {
  // After the plain cases come an embedded zero, whose explicit length of 12 keeps the bytes
  // behind it, then stray bytes and a cut sequence, and last encoded surrogates, a value above the
  // Unicode range and an overlong form.
  std::vector<std::string> texts = {"",
                                    "Scenes/GameWorld/Island/SubScenes/Terrain_4_3/Terrain_4_3_L_0_C_0",
                                    "\xe5\xb2\x9b\xe5\xb1\xbf/\xf0\x9f\x8c\xb2 tree",
                                    std::string("before\0after", 12),
                                    "\xff\xfe\x80 cut \xe5\xb2",
                                    "\xed\xa0\x80\xed\xb0\x80 \xf4\x90\x80\x80 \xc0\xaf"};
  // A fixed seed gives the same texts on each run, so a failing index can be looked into again.
  // Their lengths run from 0 to 39.
  uint32_t seed = 12345;
  for (int text = 0; text < 2000; ++text) {
    std::string& bytes = texts.emplace_back(text % 40, ' ');
    for (char& byte : bytes) {
      seed = seed * 1664525 + 1013904223;
      // Mostly high bytes, which make and break sequences of every length.
      byte = static_cast<char>(seed >> 24 < 64 ? (seed >> 16) % 128 : 0x80 | (seed >> 16) % 128);
    }
  }
  // The results get their room beforehand, so that the count below sees nothing but what
  // StringHash allocates. The reference builds UTF-16 strings and is therefore run afterwards.
  std::vector<int32_t> hashes(texts.size());
  EXPECT_EQ(AllocationsIn([&] {
              for (size_t i = 0; i < texts.size(); ++i) hashes[i] = StringHash(texts[i]);
            }),
            0u);
  for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(hashes[i], HashOfUtf16(texts[i])) << i;
}

TEST_F(InstanceData, AssetsAreKnownByTheHashOfTheirIdAndTheFirstOfAHashWins) {
  // With no units both halves stay 5381, and 5381 + 5381 * 1566083941 wraps to 371857150. For "a"
  // the first half becomes 5381 * 33 ^ 97, which is 177604, and the sum grows by 172223.
  EXPECT_EQ(StringHash(""), 371857150);
  EXPECT_EQ(StringHash("a"), 372029373);
  EXPECT_EQ(StringHash("abc"), 1099313834);

  const auto trees = MakeAsset<GameAssets>();
  trees->Assets.resize(5);
  trees->Assets[0].AssetID = trees->Assets[3].AssetID = "pine";
  trees->Assets[0].ItemID = 11;
  trees->Assets[3].ItemID = 12;
  trees->Assets[4].AssetID = "birch";
  trees->Assets[4].TextureIndex = 7;
  const auto resources = MakeAsset<GameAssetResources>();
  // The null collection comes first to show that building the lookup steps over it.
  resources->GameAssets = {nullptr, trees};
  GameAssetResources::ConfigGameAssetResource(resources);

  EXPECT_EQ(GameAssetResources::GetItemIDByAssetGUID(StringHash("pine")), 11);
  EXPECT_EQ(GameAssetResources::GetItemIDByAssetGUID(StringHash("oak")), -1);
  Ref<GameAssets> found;
  // The result points into the collection itself, not at a copy, and found names the collection
  // that holds it.
  EXPECT_EQ(GameAssetResources::GetGameAssetInfo(StringHash("pine"), found), &trees->Assets[0]);
  EXPECT_EQ(found, trees);
  EXPECT_EQ(trees->Assets[0].TextureIndex, 0) << "its place in the collection";
  // An index that was set is kept: birch stands at place 4 but still answers 7.
  EXPECT_EQ(GameAssetResources::GetGameAssetInfo(StringHash("birch"), found)->TextureIndex, 7);
  EXPECT_FALSE(GameAssetResources::GetGameAssetInfo(StringHash("oak"), found));
  // A miss also clears found, which still held the trees from the lookup before.
  EXPECT_FALSE(found);

  // Once one is installed, nothing takes its place.
  GameAssetResources::ConfigGameAssetResource(MakeAsset<GameAssetResources>());
  EXPECT_EQ(GameAssetResources::Manager(), resources);
}

TEST_F(InstanceData, MeshRadiiAndWindComeFromTheFinestMeshAndTheGlobalWind) {
  const auto box = [](const Vector3& half) {
    MeshData data;
    // Two opposite corners and a flat triangle are enough, since the test cares about the mesh's
    // extent and not its surface.
    data.positions = {-half, half};
    data.indices = {0, 1, 0};
    return MakeAsset<Mesh>(std::move(data));
  };
  AssetInfo info;
  EXPECT_EQ(info.AssetMeshRadius(), 0.01f);
  info.AssetLOD = box({1, 3, 2});
  EXPECT_NEAR(info.AssetMeshRadius(), 2.5f, 1e-5f);
  info.AssetLOD = box({0.1f, 0.1f, 0.1f});
  EXPECT_NEAR(info.AssetMeshRadius(), 0.2f, 1e-5f);

  GameGlobalSetting::GlobalGrassWindParameters = {2, 2, 2, 2};
  EXPECT_EQ(info.GetWindParameters(AssetType::Asset_Grass), Vector4(10, 2, 0.25f, 2));
}

TEST_F(InstanceData, AnOctreeGrowsTowardsWhatItIsGivenAndGivesUpOnWhatLiesTooFar) {
  BoundsOctree<int> tree(10, kZero, 1, 1.2f);
  tree.Add(1, Bounds::FromSize({1, 0, 1}, Vector3(1)));
  tree.Add(2, Bounds::FromSize({300, 0, -200}, Vector3(2)));
  EXPECT_EQ(tree.Count(), 2);
  // An add that gives up leaves the tree as it was: the count stays 2, and both earlier items are
  // still found below.
  tree.Add(3, Bounds::FromSize({1e12f, 0, 0}, Vector3(1)));
  EXPECT_EQ(tree.Count(), 2);
  EXPECT_EQ(TakeErrors().size(), 1u) << "it gives up after twenty growths";

  std::vector<int> found;
  tree.GetColliding(kZero, found, Bounds::FromSize({300, 0, -200}, Vector3(1)));
  EXPECT_EQ(found, std::vector{2});
  // Shifted by an offset, the same tree stands elsewhere.
  found.clear();
  // The offset moves the items, not the query box: item 1 lies at x 1 and is met at x 101.
  tree.GetColliding({100, 0, 0}, found, Bounds::FromSize({101, 0, 1}, Vector3(0.5f)));
  EXPECT_EQ(found, std::vector{1});

  // Near the view centre, on the ground plane; a box right below it is at no distance, which is not below 0.
  CameraHelper::CameraPosition = {1, 50, 1};
  found.clear();
  tree.GetColliding(kZero, found, 5.0f);
  EXPECT_EQ(found, std::vector{1});
  found.clear();
  tree.GetColliding(kZero, found, 0.0f);
  EXPECT_TRUE(found.empty());

  EXPECT_TRUE(tree.Remove(2));
  EXPECT_FALSE(tree.Remove(2));
  EXPECT_EQ(tree.Count(), 1);
}

}  // namespace
}  // namespace qx
