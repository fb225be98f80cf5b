/*
 * Draws a flat terrain tile 8 m across and checks single pixels or whole pictures of it. The first
 * test hands the layer textures and their tiling to the tile through its property block, the
 * second changes the depth state of a shared material between two shots.
 */
#include "engine/graphics/shader.h"
#include "engine/graphics/terrain.h"
#include "engine/graphics/terrain_data.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics_support.h"

namespace qx {
namespace {

using TerrainLayers = GraphicsTest;

TEST_F(TerrainLayers, RepeatAcrossTheTileAsOftenAsTheirEntryOfTheTileSays) {
  // A flat tile 8 m across, under a camera that looks down, all of it the first layer, which is red on its
  // left half and blue on its right.
  auto& terrain = SceneObject::Create("Terrain").AddComponent<Terrain>();
  terrain.data = TerrainData::Decode(TerrainData(9, {8, 2, 8}, std::vector<float>(9 * 9)).Encode());
  terrain.Object().SetPosition({-4, 1, -4});
  const auto layer = MakeAsset<Texture>(2, 1, Color32::From(kPureRed));
  layer->Pixels().At(1, 0) = Color32::From(kPureBlue);
  const auto layers = MakeAsset<TextureArray>(std::vector{layer});
  // With smoothing, x = 1 would show a mix of the two texels instead of pure blue.
  layers->filter = TextureFilter::Point;
  Environment::Current().ambient_sky = kWhite;
  camera_.Object().SetLocalPose({0, 10, 0}, Euler(90, 0, 0), kOne);

  // The pixel at x = 1 lies 5 m into the tile, at u = 5/8 = 0.625, in the blue half. Either factor
  // of 2 makes it 1.25, which wraps to 0.25, in the red half. The pixel at x = -3 goes from 0.125
  // to 0.25 and so is red in each case.
  const struct {
    float repeats, scale;
    Color seen;
  } cases[] = {{1, 1, kPureBlue}, {2, 1, kPureRed}, {1, 2, kPureRed}};
  for (const auto& [repeats, scale, seen] : cases) {
    terrain.properties.Clear();
    terrain.properties.SetTexture("_Control0", MakeAsset<Texture>(1, 1, Color32{255, 0, 0, 0}));
    terrain.properties.SetVectors("_LayerColors", std::array{Vector4(1)});
    terrain.properties.SetTexture("_Layers", layers);
    terrain.properties.SetVectors("_UVSmoothMetallicArray", std::array{Vector4(repeats, repeats, 0, 0)});
    terrain.properties.SetFloat("_UVScale", scale);
    Shoot();
    EXPECT_THAT(PixelAt({1, 1, 0}), LooksLike(seen)) << repeats << " " << scale;
    EXPECT_THAT(PixelAt({-3, 1, 0}), LooksLike(kPureRed)) << repeats << " " << scale;
  }
}

TEST_F(TerrainLayers, WithADepthPrepassATileLooksAsItDoesWithout) {
  auto& terrain = SceneObject::Create("Terrain").AddComponent<Terrain>();
  terrain.data = TerrainData::Decode(TerrainData(9, {8, 2, 8}, std::vector<float>(9 * 9)).Encode());
  terrain.Object().SetPosition({-4, 1, -4});
  Environment::Current().ambient_sky = kWhite;
  camera_.Object().SetLocalPose({0, 10, -6}, Euler(50, 0, 0), kOne);
  const Ref<Material> material = MakeAsset<Material>(Shader::BuiltIn("terrain"));
  terrain.SetSharedMaterial(material);
  Shoot();
  const Image without = picture_;
  material->SetFloat("_ZWrite", 0);
  // Equal passes only fragments at exactly the depth already stored, so both passes must compute
  // the same depth to the last bit, or holes appear in the tile.
  material->SetFloat("_ZTest", static_cast<float>(DepthTest::Equal));
  Shoot();
  // Two pictures that both lack the tile would match as well, so its middle must be seen first.
  EXPECT_GT(PixelAt({0, 1, 0}).g, 60);
  EXPECT_TRUE(picture_.pixels == without.pixels);
}

}  // namespace
}  // namespace qx
