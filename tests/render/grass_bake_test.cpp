/*
 * Checks how colour textures are baked into terrain detail layers, and how layers are exported
 * back into PNG images. A bake reads records that pair a texture with one grass name per channel,
 * looks each name up in a collection of assets, and rebuilds the terrain's layers, with the
 * channel's share of a maximum as density. The detail grid is 5 by 5, small enough to write
 * expected densities as one repeated row. Failures are judged by the logged messages together with
 * the layers left behind.
 */
#include "engine/graphics/mesh.h"
#include "engine/graphics/terrain.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene_object.h"
#include "render/instances/data/game_assets.h"
#include "render/instances/data/grass_bake_asset.h"
#include "tests/support/engine_test.h"
#include "world/terrain/hexagon_terrain.h"

namespace qx {
namespace {

using Grid = GrassBakeAsset::Grid;
constexpr int kSide = 5;  // Detail cells a side.

Ref<TerrainData> Ground(int layers = 0) {
  const auto data = MakeAsset<TerrainData>(3, Vector3(10, 1, 10), std::vector<float>(9));
  data->SetDetailResolution(kSide);
  data->detail_prototypes.resize(layers);
  data->RefreshPrototypes();
  return data;
}

// Every row alike: the densities of one row.
Grid Rows(std::vector<int32_t> row) {
  // The grid is stored row after row, so row r, column c is at r * kSide + c. That holds if the
  // row passed in has kSide values.
  Grid grid;
  for (int i = 0; i < kSide; ++i) grid.insert(grid.end(), row.begin(), row.end());
  return grid;
}

Ref<Texture> Filled(Color32 color) { return MakeAsset<Texture>(2, 2, color); }

GrassBakeInfo Record(Ref<Texture> texture, std::array<const char*, 4> names) {
  GrassBakeInfo info;
  info.GrassTexture = std::move(texture);
  info.GrassAssetNameR = names[0];
  info.GrassAssetNameG = names[1];
  info.GrassAssetNameB = names[2];
  info.GrassAssetNameA = names[3];
  return info;
}

class GrassBake : public EngineTest {
 protected:
  GrassBake() {
    bake_->SetName("Meadow");
    bake_->SourceAssets = MakeAsset<GameAssets>();
    for (const char* name : {"Clover", "Reed"}) bake_->SourceAssets->Assets.push_back({.AssetName = name});
    // Reed gets a mesh and Clover does not, yet the bake test expects use_prototype_mesh on
    // Clover's layer too.
    bake_->SourceAssets->Assets[1].AssetLOD2 = Mesh::Of(Primitive::Quad);
  }

  Ref<GrassBakeAsset> bake_ = MakeAsset<GrassBakeAsset>();
};

TEST_F(GrassBake, ChannelsAddUpInTheLayerOfTheirGrassAndWhatIsMissingIsLogged) {
  // Left black, right white, and edges that do not wrap: across the grid it rises through grey.
  const auto ramp = MakeAsset<Texture>(2, 1, Color32{0, 0, 0, 0});
  // The centres of two texels lie at 0.25 and 0.75. The expected 0, 0, 5, 10, 10 fits cells
  // sampled at column / 4, that is 0, 0.25, 0.5, 0.75 and 1: clamping keeps both ends flat, and
  // the middle is half of 10.
  ramp->Pixels().At(1, 0) = {255, 255, 255, 255};
  ramp->wrap = TextureWrap::Clamp;
  const Color32 half_red{128, 0, 0, 0}, full_green{0, 255, 0, 0};
  // A channel with this name is passed over in silence, while a name that was never set is looked
  // up and logged as missing.
  const char* const none = "None";

  // In the second case red 128 / 255 * 10 gives 5 for Clover, and green in the next record adds
  // 10, which makes 15. Reed reads the red of a texture that has none, so its layer exists but
  // holds zeros. With all four channels unused, the old layer is still removed.
  const struct {
    const char* situation;
    std::vector<GrassBakeInfo> records;
    std::vector<Grid> layers;  // Afterwards.
    std::vector<std::string> errors;
    // An unknown name cancels the whole bake, even for Clover in the same record, so the old layer
    // and its settings stay. A missing texture cancels no more than its own record.
    bool left_alone = false;  // With its one layer of 7s.
  } cases[] = {
      {"all four channels unused", {Record(Filled(full_green), {none, none, none, none})}, {}, {}},
      {"two records and two channels for one grass",
       {Record(Filled(half_red), {"Clover", none, none, none}),
        Record(Filled(full_green), {"Reed", "Clover", none, none})},
       {Rows({15, 15, 15, 15, 15}), Rows({0, 0, 0, 0, 0})},
       {}},
      {"a ramp sampled between texel centres",
       {Record(ramp, {none, none, "Reed", none})},
       {Rows({0, 0, 5, 10, 10})},
       {}},
      {"a grass the collection lacks",
       {Record(Filled(full_green), {"Clover", "Thistle", none, none})},
       {Rows({7, 7, 7, 7, 7})},
       {"Grass Asset #Thistle NOT FOUND"},
       true},
      {"names never set",
       {GrassBakeInfo{.GrassTexture = Filled(full_green)}},
       {Rows({7, 7, 7, 7, 7})},
       {"Grass Asset # NOT FOUND"},
       true},
      {"a record without a texture",
       {Record(nullptr, {"Reed", none, none, none}), Record(Filled(full_green), {none, "Reed", none, none})},
       {Rows({10, 10, 10, 10, 10})},
       {"Grass Texture is NULL : Meadow"}},
  };
  for (const auto& [situation, records, layers, errors, left_alone] : cases) {
    const Ref<TerrainData> ground = Ground(1);
    ground->detail_prototypes[0].noise_spread = 0.5f;
    ground->SetDetailLayer(0, Rows({7, 7, 7, 7, 7}));
    bake_->GrassInfos = records;
    bake_->BakeGrassTextureIntoTerrain(*ground, 10);
    EXPECT_EQ(TakeErrors(), errors) << situation;
    ASSERT_EQ(ground->DetailLayerCount(), std::ssize(layers)) << situation;
    for (int layer = 0; layer < std::ssize(layers); ++layer)
      EXPECT_EQ(ground->GetDetailLayer(layer), layers[layer]) << situation << ", layer " << layer;
    ASSERT_EQ(ground->detail_prototypes.size(), layers.size()) << situation;
    for (const DetailPrototype& prototype : ground->detail_prototypes) {
      EXPECT_FLOAT_EQ(prototype.noise_spread, left_alone ? 0.5f : 0.1f) << situation;
      EXPECT_EQ(prototype.use_prototype_mesh, !left_alone) << situation;
    }
  }
}

TEST_F(GrassBake, ExportsFullChannelsFromTenAndOneImageForEachWholeFourLayers) {
  SceneObject& tile = SceneObject::Create("Terrain_0_0");
  tile.SetActive(false);
  tile.AddComponent<Terrain>().data = Ground(6);
  HexagonTerrain& terrain = tile.AddComponent<HexagonTerrain>();
  terrain.ATerrain = tile.GetComponent<Terrain>();
  TerrainData& ground = *terrain.ATerrain->data;
  for (int layer = 0; layer < 6; ++layer) ground.SetDetailLayer(layer, Rows({layer * 5, 5, 10, 12, 0}));
  Grid lopsided = Rows({0, 0, 0, 0, 0});
  lopsided[1 * kSide + 3] = 10;  // Row 1, column 3.
  ground.SetDetailLayer(1, lopsided);

  // The -1 asks for whole groups, where layers 0 to 3 become red, green, blue and alpha. The 5
  // further down picks that single layer instead.
  const std::vector<Bytes> groups = GrassBakeAsset::ExportGrassTextureFromTerrain(terrain, -1, 0);
  ASSERT_EQ(groups.size(), 1u) << "layers 4 and 5 make no whole group";
  const Image image = Image::DecodePng(groups[0]);
  ASSERT_EQ(std::pair(image.width, image.height), std::pair(kSide, kSide));
  // At takes the column, then the row. Ten counts as full and the result is cut to a whole number:
  // 5 gives 127 (from 127.5), while 10, 12 and 15 give 255.
  EXPECT_EQ(image.At(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(image.At(0, 2), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(image.At(1, 0), (Color32{127, 0, 127, 127}));
  // Layer 1 has one filled cell. Green at column 3, row 1, but not at row 0, rules out swapped
  // axes and a flipped image.
  EXPECT_EQ(image.At(3, 1), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(image.At(3, 0), (Color32{255, 0, 255, 255}));

  const std::vector<Bytes> one = GrassBakeAsset::ExportGrassTextureFromTerrain(terrain, 5, 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(Image::DecodePng(one[0]).At(0, 4), (Color32{255, 255, 255, 255})) << "25 is more than full";
  EXPECT_THROW(GrassBakeAsset::ExportGrassTextureFromTerrain(terrain, 6, 0), Error);

  ground.detail_prototypes.resize(3);
  ground.RefreshPrototypes();
  EXPECT_THAT(GrassBakeAsset::ExportGrassTextureFromTerrain(terrain, -1, 0), IsEmpty());

  // And baking through the tile.
  bake_->GrassInfos = {Record(Filled({0, 0, 0, 255}), {"Clover", "None", "None", "Reed"})};
  bake_->BakeGrassTextureIntoTerrain(terrain, 10);
  EXPECT_EQ(ground.DetailLayerCount(), 2);
  EXPECT_EQ(ground.GetDetailLayer(0), Rows({0, 0, 0, 0, 0}));
  EXPECT_EQ(ground.GetDetailLayer(1), Rows({10, 10, 10, 10, 10}));
}

TEST_F(GrassBake, ACopyTakesTheCollectionAndRecordsThatShareTheirTextures) {
  const auto other = MakeAsset<GrassBakeAsset>();
  other->SourceAssets = MakeAsset<GameAssets>();
  other->GrassInfos = {Record(Filled({}), {"Reed", "None", "None", "None"})};
  bake_->AddGrassBakeInfo();
  // Two records beforehand show that Copy replaces the list; appending would leave three.
  bake_->AddGrassBakeInfo();
  EXPECT_EQ(bake_->GrassInfos.size(), 2u);

  bake_->Copy(other.Get());
  EXPECT_EQ(bake_->SourceAssets, other->SourceAssets);
  ASSERT_EQ(bake_->GrassInfos.size(), 1u);
  EXPECT_EQ(bake_->GrassInfos[0].GrassTexture, other->GrassInfos[0].GrassTexture);
  EXPECT_EQ(bake_->GrassInfos[0].GrassAssetNameR, "Reed");
  bake_->Copy(nullptr);
  EXPECT_EQ(bake_->GrassInfos.size(), 1u);
}

}  // namespace
}  // namespace qx
