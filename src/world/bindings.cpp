/*
 * Ties the file endings of the world's binary assets to the functions that decode them, then
 * registers the tile serializers.
 */
#include "engine/assets/asset_loader.h"
#include "engine/graphics/terrain_data.h"
#include "world/terrain/terrain_assets.h"
#include "world/terrain/terrain_height_map.h"
#include "world/tilescene/sub_scene_serializer.h"
#include "world/tilescene/world_serializers.h"

namespace qx {
namespace {

template <class T>
void RegisterDecoder(const char* ending) {
  RegisterAssetLoader(ending, TypeOf<T>(),
                      [](AssetFile& file) -> Ref<Asset> { return T::Decode(file.Read()); });
}

}  // namespace

// Scripts reach the streamer only through LuaGameSceneSwitcher.
void RegisterWorld() {
  RegisterDecoder<SubSceneSerializer>(".tile.asset.bytes");
  RegisterDecoder<TerrainHeightMap>(".heights.asset.bytes");
  // TerrainData does the decoding here and TerrainGround wraps the result, so RegisterDecoder,
  // which calls Decode on the registered type itself, does not fit.
  RegisterAssetLoader(".terrain.asset.bytes", TypeOf<TerrainGround>(), [](AssetFile& file) -> Ref<Asset> {
    return MakeAsset<TerrainGround>(TerrainData::Decode(file.Read()));
  });
  RegisterTileSerializers();
}

}  // namespace qx
