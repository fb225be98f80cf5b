// The doors through which content files come: downloaded bundles hold any of them.
#include "animation/state_machine/animation_set.h"
#include "animation/state_machine/animator_controller.h"
#include "core/tools/tga_loader.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/state_chart.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/model.h"
#include "engine/graphics/terrain_data.h"
#include "engine/graphics/texture.h"
#include "engine/scene/frame_loop.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/instances/data/game_assets.h"
#include "render/instances/data/grass_bake_asset.h"
#include "tests/fuzz/client.h"
#include "tests/fuzz/doors.h"
#include "world/terrain/terrain_height_map.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx::fuzz {
namespace {

template <class T>
Ref<T> LoadAs(ByteView input, std::string ending) {
  Ref<T> asset;
  Refused([&] { asset = LoadInput(input, std::move(ending), TypeOf<T>()).template As<T>(); });
  return asset;
}

// Bakes a density texture of one grass into a small terrain.
void BakeGrass(const Ref<Texture>& density) {
  static const Ref<GameAssets> grasses = Catalogue::Require<GameAssets>("Vegetation/Grass.asset.json");
  GrassBakeAsset bake;
  bake.SourceAssets = grasses;
  GrassBakeInfo& info = bake.GrassInfos.emplace_back();
  info.GrassTexture = density;
  info.GrassAssetNameR = "MeadowGrass";
  for (std::string* unused : {&info.GrassAssetNameG, &info.GrassAssetNameB, &info.GrassAssetNameA})
    *unused = GrassBakeAsset::NONE_ASSET;
  TerrainData terrain(17, {32, 8, 32}, std::vector<float>(17 * 17));
  Refused([&] { bake.BakeGrassTextureIntoTerrain(terrain, 16); });
}

}  // namespace

void Tiles(ByteView input) {
  EnterClient();
  if (const auto tile = LoadAs<SubSceneSerializer>(input, ".tile.asset.bytes")) {
    // Building the tile reads its blob.
    Refused([&] { tile->Deserialize(); });
    tile->ReleaseSerializers();
  }
  LoadAs<TerrainHeightMap>(input, ".heights.asset.bytes");
  LoadAs<TerrainData>(input, ".terrain.asset.bytes");
  LoadAs<GameAssetInstances>(input, ".instances.asset.bytes");
  if (const auto density = LoadAs<Texture>(input, ".png")) BakeGrass(density);
  FrameLoop::Step(0.02);  // What the tile made is destroyed at the end of a frame.
}

void Controllers(ByteView input) {
  EnterClient();
  if (const auto controller = LoadAs<QXAnimatorControllerResource>(input, ".asset.json")) {
    if (controller->ControllerConstant) QXAnimatorControllerRuntime().Init(*controller->ControllerConstant);
  }
  LoadAs<QXAnimationSet>(input, ".asset.json");
  LoadAs<StateChart>(input, ".controller.json");
}

void Models(ByteView input) {
  EnterClient();
  if (!LoadAs<Model>(input, ".glb")) return;
  LoadAs<Template>(input, ".glb");
  LoadAs<Mesh>(input, ".glb");
  LoadAs<AnimationClip>(input, ".glb");
}

void Images(ByteView input) {
  Refused([&] { Image::Decode(input); });
  Refused([&] { TGALoader::LoadTGA(input); });
}

void Sounds(ByteView input) {
  EnterClient();
  LoadAs<AudioClip>(input, ".wav");
}

void Scenes(ByteView input) {
  EnterClient();
  LoadAs<SceneAsset>(input, ".scene.json");
  LoadAs<Template>(input, ".template.json");
  LoadAs<Material>(input, ".material.json");
  FrameLoop::Step(0.02);
}

}  // namespace qx::fuzz
