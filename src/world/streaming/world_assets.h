#pragma once

#include <iterator>

#include "engine/assets/asset.h"
#include "engine/base/block_pool.h"
#include "resources/resource_manager.h"

namespace qx {

// What follows a tile's base path in the paths of its assets.
struct TileFile {
  static constexpr const char *kScene = "_world", *kTerrain = "_terrain", *kGrass = "_grass",
                              *kHeightMap = "_heightmap", *kSketch = "_tersketch";
  // The three control maps, then the base map.
  static constexpr std::array kTextures{"_L_0_C_0", "_L_0_C_1", "_L_0_C_2", "_Basemap"};

  // Tiles and their sketches, which come and go by the column, make theirs in a text of the pool.
  template <class Text = std::string>
  static Text BasePath(std::string_view map, int x, int z) {
    Text path;
    fmt::format_to(std::back_inserter(path), "Scenes/GameWorld/{0}/SubScenes/Terrain_{1}_{2}/Terrain_{1}_{2}",
                   map, x, z);
    return path;
  }
};

// Calls `take` exactly once, with a missing asset after a failure: the resource manager would answer an error
// in the callback with a second call.
template <class T, class Take>
void LoadWorldAsset(std::string_view path, Take take,
                    ResourceLoadPriority priority = ResourceLoadPriority::Priority_Auto) {
  ResourceManager::LoadResource<T>(
      path, ObjectFunctionCallback::Pooled([take = std::move(take)](const AnyRef& asset) {
        Guarded([&] { take(Ref<T>(asset.Share<T>())); });
      }),
      priority);
}

}  // namespace qx
