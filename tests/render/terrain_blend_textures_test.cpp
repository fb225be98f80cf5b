#include "render/instances/batching/terrain_blend_textures.h"
#include "engine/base/files.h"
#include "engine/graphics/texture.h"
#include "render/settings/engine_render_settings.h"
#include "tests/engine/graphics_support.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"
#include "tests/support/folders.h"
#include "world/terrain/terrain_height_map.h"

namespace qx {
namespace {

class TerrainBlendTexturesTest : public EngineTest {
 protected:
  TerrainBlendTexturesTest() {
    textures_.BlendingResolution = textures_.HeightmapResolution = 64;
    EngineRenderSettings::EnableVegetationWaving = true;
  }

  static TerrainBlendTextures::Tile TileAt(int x, int z, Color32 color, float low = 5, float high = 5) {
    const auto heights = MakeAsset<TerrainHeightMap>();
    heights->TerrainMinMaxY = {low, high};
    return {MakeAsset<Texture>(4, 4, color), heights, Vector3(1250.0f * static_cast<float>(x - 2), 0, 0), x,
            z};
  }

  TerrainBlendTextures textures_;
};

TEST_F(TerrainBlendTexturesTest, DrawEachNearTileIntoItsShareAndRedrawOnlyWhenTheTilesChange) {
  const std::vector tiles{TileAt(3, 3, {0, 255, 0, 255}), TileAt(2, 3, {255, 0, 0, 255})};
  ASSERT_TRUE(textures_.UpdateGlobalTerrainHeightTexture(tiles));
  ASSERT_TRUE(textures_.UpdateGlobalTerrainBlendingTexture(tiles, true));
  const Image blend = textures_.BlendingTexture()->Read();
  EXPECT_EQ(blend.At(16, 16).r, 255) << "the origin is the tile of the lowest indexes";
  EXPECT_EQ(blend.At(48, 16).g, 255);
  EXPECT_EQ(blend.At(48, 48).g, 255) << "no tile there, so the clear colour";
  EXPECT_EQ(blend.At(48, 48).r, 0);
  // Level ground everywhere has no range of heights; it reads as the lowest.
  EXPECT_EQ(textures_.HeightTexture()->Read().At(8, 8).r, 0);

  EXPECT_FALSE(textures_.UpdateGlobalTerrainHeightTexture(tiles));
  EXPECT_FALSE(textures_.UpdateGlobalTerrainBlendingTexture(tiles, false));
  // Asked in every frame, so an unchanged set costs nothing.
  EXPECT_EQ(AllocationsIn([&] {
              textures_.UpdateGlobalTerrainHeightTexture(tiles);
              textures_.UpdateGlobalTerrainBlendingTexture(tiles, false);
            }),
            0u);

  // The same tiles after the world centre has moved lie elsewhere in client coordinates.
  std::vector moved = tiles;
  for (TerrainBlendTextures::Tile& tile : moved) tile.TerrainPos += Vector3(40, 0, 0);
  EXPECT_TRUE(textures_.UpdateGlobalTerrainHeightTexture(moved));
  EXPECT_TRUE(textures_.UpdateGlobalTerrainBlendingTexture(moved, false));

  // Other maps of the same number of tiles.
  std::vector swapped = moved;
  std::swap(swapped[0].TerrainBasemap, swapped[1].TerrainBasemap);
  EXPECT_TRUE(textures_.UpdateGlobalTerrainBlendingTexture(swapped, false));

  TerrainBlendTextures::ResetCachedRebuildIDs();
  EXPECT_TRUE(textures_.UpdateGlobalTerrainHeightTexture(moved));
}

TEST_F(TerrainBlendTexturesTest, RedrawNoMoreTilesThanBeforeWithoutAllocating) {
  // A player going to and fro between two places redraws both textures at each change.
  std::vector here{TileAt(2, 3, {255, 0, 0, 255}, 0, 10), TileAt(3, 3, {0, 255, 0, 255}, 5, 20),
                   TileAt(2, 4, {0, 0, 255, 255}, 2, 4)};
  std::vector there = here;
  for (TerrainBlendTextures::Tile& tile : there) tile.TerrainPos += Vector3(-30, 0, 0);
  for (int round = 0; round < 4; ++round) {
    const std::vector<TerrainBlendTextures::Tile>& tiles = round % 2 ? there : here;
    bool redrawn = false;
    const uint64_t allocations = AllocationsIn([&] {
      redrawn = textures_.UpdateGlobalTerrainHeightTexture(tiles);
      redrawn = textures_.UpdateGlobalTerrainBlendingTexture(tiles, redrawn) && redrawn;
    });
    EXPECT_TRUE(redrawn) << "round " << round;
    // The driver allocates by itself, which only a sanitizer's count would include.
    if (round > 0 && !kCountsLibraryAllocations) {
      EXPECT_EQ(allocations, 0u) << "round " << round;
    }
  }
  EXPECT_EQ(textures_.BlendingTexture()->Read().At(16, 16).r, 255);

  TerrainBlendTextures::ResetCachedRebuildIDs();
  const uint64_t allocations = AllocationsIn([&] {
    EXPECT_TRUE(textures_.UpdateGlobalTerrainHeightTexture(here));
    EXPECT_TRUE(textures_.UpdateGlobalTerrainBlendingTexture(here, false));
  });
  if (!kCountsLibraryAllocations) {
    EXPECT_EQ(allocations, 0u);
  }
}

TEST_F(TerrainBlendTexturesTest, KeepEveryTileOfAnUnevenSetInTheWindow) {
  // Two tiles at opposite corners of a square whose other two are still loading. Neither has both the lowest
  // column and the lowest row, so the window starts at the empty corner between them.
  std::vector tiles{TileAt(2, 4, {255, 0, 0, 255}), TileAt(3, 3, {0, 0, 255, 255})};
  tiles[0].TerrainPos.z = 1250;
  ASSERT_TRUE(textures_.UpdateGlobalTerrainHeightTexture(tiles));
  ASSERT_TRUE(textures_.UpdateGlobalTerrainBlendingTexture(tiles, true));
  const Image blend = textures_.BlendingTexture()->Read();
  EXPECT_EQ(blend.At(16, 48).r, 255) << "the tile of the lowest column, one row up";
  EXPECT_EQ(blend.At(48, 16).b, 255) << "the tile of the lowest row, one column along";
  EXPECT_EQ(blend.At(16, 16).g, 255) << "the empty corner keeps the clear colour";
  EXPECT_EQ(blend.At(16, 16).r, 0);
  // The texture's corner is that of the empty tile, in client coordinates: x as tile 2's, z as tile 3's.
  const float share = 0.5f / 1250;
  EXPECT_THAT(ShaderGlobals().GetVector("_TerrainBlendCoord"), IsNear(Vector4(0, 0, share, share)));
}

TEST_F(TerrainBlendTexturesTest, LeaveTheBlendTextureAloneWithoutWaving) {
  const std::vector tiles{TileAt(2, 3, {255, 0, 0, 255}, 0, 100)};
  EngineRenderSettings::EnableVegetationWaving = false;
  EXPECT_FALSE(textures_.UpdateGlobalTerrainBlendingTexture(tiles, true));
  EXPECT_FALSE(textures_.BlendingTexture());
  EXPECT_TRUE(textures_.UpdateGlobalTerrainHeightTexture(tiles));
  EXPECT_EQ(textures_.HeightTexture()->Read().At(8, 8).r, 255) << "an opaque base map is the tile's top";
}

using TerrainMeshBlending = GraphicsTest;

TEST_F(TerrainMeshBlending, TreesTakeOnTheGroundsColourAtTheirFootWhereTheQualityAsksForIt) {
  // Level red ground at height 0 from the client origin, and a blue block that stands on it.
  const auto heights = MakeAsset<TerrainHeightMap>();
  heights->TerrainMinMaxY = {0, 0};
  const std::vector<TerrainBlendTextures::Tile> ground{
      {MakeAsset<Texture>(4, 4, Color32{255, 0, 0, 255}), heights, kZero, 2, 3}};
  EngineRenderSettings::EnableVegetationWaving = true;
  ShaderGlobals().SetVector("_WindDirection", {0, 0, 1, 1});
  const Ref<Material> bark = Painted(kPureBlue, "vegetation");
  bark->SetFloat("_TerrainBlendMax", 1);
  Put(Primitive::Cube, {3, 2, 3}, 4, bark);
  camera_.Object().SetPosition({3, 2, -10});

  for (const bool blending : {true, false}) {
    EngineRenderSettings::TerrainBlending = blending;
    TerrainBlendTextures textures;
    textures.BlendingResolution = textures.HeightmapResolution = 64;
    ASSERT_TRUE(textures.UpdateGlobalTerrainHeightTexture(ground));
    ASSERT_TRUE(textures.UpdateGlobalTerrainBlendingTexture(ground, true));
    Shoot();
    const Color32 foot = PixelAt({3, 0.2f, 1}), top = PixelAt({3, 3.8f, 1});
    EXPECT_LT(top.r, top.b) << blending;
    if (blending) {
      EXPECT_GT(foot.r, foot.b);
    } else {
      EXPECT_LT(foot.r, foot.b);
    }
    TerrainBlendTextures::ResetCachedRebuildIDs();
  }
}

TEST_F(TerrainMeshBlending, TheEliminateTextureReachesTheVegetationOfEveryMaterial) {
  ShaderGlobals().SetVector("_WindDirection", {0, 0, 1, 1});
  const Ref<Material> bark = Painted(kPureBlue, "vegetation");
  bark->SetKeyword("_VEGETATION_ELIMINATE_ON", true);
  Put(Primitive::Cube, {0, 0, 0}, 2, bark);
  Put(Primitive::Cube, {3, 0, 0}, 1, bark);
  Shoot();
  EXPECT_GT(PixelAt(kZero).b, 50) << "nothing is taken away yet";

  // Trees and objects read the green channel. The texture covers the metre about the origin, and its rim
  // reaches no further.
  ShaderGlobals().SetTexture("_EliminateTexture", MakeAsset<Texture>(4, 4, Color32{0, 255, 0, 255}));
  ShaderGlobals().SetVector("_EliminateVolumeCoord", {1, 1, 0.5f, 0.5f});
  Shoot();
  EXPECT_EQ(PixelAt(kZero).b, 0);
  EXPECT_GT(PixelAt({3, 0, -0.5f}).b, 50);
}

// The sample's tiles give the height across each tile, from its lowest ground to its highest, in their base
// maps' alpha, which the height pass reads.
TEST(SampleTiles, BaseMapsHoldTheHeightAcrossTheTileInTheirAlpha) {
  const Image basemap = Image::DecodePng(
      ReadFile(BuildFolder() /
               "sample/generated/Scenes/GameWorld/Island/SubScenes/Terrain_2_3/Terrain_2_3_Basemap.png"));
  ASSERT_FALSE(basemap.pixels.empty());
  const auto [low, high] = std::ranges::minmax(basemap.pixels, {}, &Color32::a);
  EXPECT_LT(low.a, 20);
  EXPECT_GT(high.a, 200);  // The pixels' centres miss the very top.
}

}  // namespace
}  // namespace qx
