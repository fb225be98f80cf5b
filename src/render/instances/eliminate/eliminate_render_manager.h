#pragma once

#include <list>

#include "engine/base/ordered_map.h"
#include "render/instances/eliminate/asset_instance_eliminate_render.h"

namespace qx {

// Eliminate volumes that code places under a key, such as a territory's under its owner's id. A removed one
// is kept for the next key.
class AssetInstanceEliminateRenderManager {
 public:
  // Makes the key's volume if need be, and places it: a circle of diameter size.x that hides everything.
  static void UpdateAssetInstanceEliminateRender(const std::string& key, const Vector3& position,
                                                 const Vector3& size);
  static void RemoveAssetInstanceEliminateRender(const std::string& key);
  static void AddCahce(Handle<AssetInstanceEliminateRender> volume);
  static Handle<AssetInstanceEliminateRender> GetCache();
  // Destroys every volume, placed or kept.
  static void Clear();

  static Handle<AssetInstanceEliminateRender> Find(const std::string& key);

 private:
  static inline OrderedMap<std::string, Handle<AssetInstanceEliminateRender>>
      AssetInstanceEliminateRenderList;
  static inline std::list<Handle<AssetInstanceEliminateRender>> CacheList;  // Oldest first.
};

}  // namespace qx
