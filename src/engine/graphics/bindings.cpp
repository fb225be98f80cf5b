#include "engine/assets/asset_loader.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/model.h"
#include "engine/graphics/terrain_data.h"
#include "engine/scene/frame_loop.h"

namespace qx {
namespace {

Ref<Asset> LoadTexture(AssetFile& file) {
  const Ref<Texture> texture = MakeAsset<Texture>(Image::DecodePng(file.Read()));
  texture->mipmaps = true;
  return texture;
}

void RegisterLoaders() {
  Model::RegisterLoaders();
  RegisterAssetLoader(".png", TypeOf<Texture>(), LoadTexture);
  RegisterAssetLoader(".asset.json", TypeOf<TextureArray>(), LoadStoredAsset);
  RegisterAssetLoader(".material.json", TypeOf<Material>(), Material::Load);
  RegisterAssetLoader(".glsl", TypeOf<Shader>(),
                      [](AssetFile& file) -> Ref<Asset> { return MakeAsset<Shader>(AsText(file.Read())); });
  RegisterAssetLoader(".terrain.asset.bytes", TypeOf<TerrainData>(),
                      [](AssetFile& file) -> Ref<Asset> { return TerrainData::Decode(file.Read()); });
}

}  // namespace

void RegisterGraphics() {
  RegisterLoaders();
  FrameLoop::On(Stage::Drawing).Add(&Graphics::DrawFrame);
}

}  // namespace qx
