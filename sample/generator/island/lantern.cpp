// A lantern on a post by the path from the spawn point to the shore, lit from dusk to dawn: its glass glows,
// its light shines on the grass, and moths flutter round it. The post and the moths are a template; the glass
// and the light lie in the tile, which carries their day.
#include "core/game_layer.h"
#include "sample/generator/generator.h"
#include "sample/generator/island.h"
#include "sample/generator/island/tile_writer.h"
#include "sample/generator/shapes.h"
#include "world/tilescene/engine_serializers.h"
#include "world/tilescene/world_serializers.h"

namespace qx::island {

using namespace sample;
namespace {

const Vector2 kLantern{3102.5f, 4418};
constexpr float kGlassHeight = 2.25f;  // Of the glass's middle above the ground.
constexpr Color kIron{0.16f, 0.15f, 0.14f}, kGlass{0.9f, 0.85f, 0.7f};
constexpr Color kFlame{1, 0.62f, 0.22f};

// Hours of the sky's day: the sun is down from 18 to 6. The lamp is lit within half an hour of sunset and put
// out at sunrise.
constexpr float kLit = 18.5f, kDark = 18, kOut = 6, kStillLit = 5.5f;

Ref<Mesh> MakePost() {
  Shapes post;
  post.Paint(kIron).Taper(kZero, {0, 0.12f, 0}, 0.16f, 0.12f, 8);
  post.Taper({0, 0.12f, 0}, {0, kGlassHeight - 0.26f, 0}, 0.05f, 0.04f, 8);
  post.Box({0, kGlassHeight - 0.24f, 0}, {0.36f, 0.04f, 0.36f});
  return post.Taper({0, kGlassHeight + 0.24f, 0}, {0, kGlassHeight + 0.46f, 0}, 0.26f, 0.02f, 4)
      .ToMesh("LanternPost");
}

// Centred on the object that holds it.
Ref<Mesh> MakeGlass() {
  return Shapes().Paint(kGlass).Box(kZero, {0.3f, 0.46f, 0.3f}).ToMesh("LanternGlass");
}

// Dark by day, aglow by night, over the fraction of the day.
Gradient GlowOverTheDay() {
  Gradient glow;
  glow.color_keys = {
      {kFlame, kStillLit / 24}, {kBlack, kOut / 24}, {kBlack, kDark / 24}, {kFlame, kLit / 24}};
  return glow;
}

// 1 from dusk to dawn and 0 in between, over the hour.
Curve LitOverTheDay(float lit) {
  Curve curve;
  curve.keys = {{0, lit}, {kStillLit, lit}, {kOut, 0}, {kDark, 0}, {kLit, lit}, {24, lit}};
  return curve;
}

const Generator kLanternModels([](const Output& out) {
  out.Write("World/Models/LanternPost.glb", EncodeMeshes({MakePost()}));
  out.Write("World/Models/LanternGlass.glb", EncodeMeshes({MakeGlass()}));
});

}  // namespace

void AddLantern(TileWriter& tile) {
  using L = GameLayer;
  const Vector3 ground{kLantern.x, HeightAt(kLantern.x, kLantern.y), kLantern.y};
  tile.Defer(tile.AddTemplate("Scenes/Outpost/Lantern", L::LAYER_OBJECT, ground), 1);

  SceneObjectSerializer& lamp = tile.AddObject("LanternLamp", L::LAYER_OBJECT, ground + kUp * kGlassHeight);
  tile.Defer(lamp, 1);
  auto& glass = tile.AddComponent<MeshRenderComponentSerializer>(lamp);
  glass.MeshHash = tile.Hash("World/Models/LanternGlass");
  glass.MaterialsHash = {tile.Hash("World/Lantern")};
  glass.DisableShadow = true;

  MaterialPropItem& glow =
      tile.AddComponent<MaterialColorModifyComponentSerializer>(lamp).Items.emplace_back();
  glow.ColorID = 1;    // The emission.
  glow.ColorMode = 0;  // It keeps the material's alpha.
  glow.Color = GlowOverTheDay();

  auto& light = tile.AddComponent<LightComponentSerializer>(lamp);
  light.Color = kFlame;
  light.LightCullMask = -1;
  light.Animation.DynamicToggle = true;
  light.Animation.DynamicLightToggle = LitOverTheDay(1);
  light.Animation.DynamicIntensity = true;
  light.Animation.DynamicLightIntensity = LitOverTheDay(1.8f);
}

}  // namespace qx::island
