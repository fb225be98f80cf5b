#pragma once

#include "engine/base/ordered_map.h"
#include "resources/resource_types.h"

namespace qx {

// Catalogue operations that are over when they return. Keys are catalogue addresses.
class SyncCatalog {
 public:
  static inline bool s_Initialized = false;

  // A failure is logged.
  static AnyRef LoadAsset(const TypeInfo& type, std::string_view key);
  // These two throw before initialisation, and the first also if there is no such template.
  static SceneObject& Instantiate(std::string_view key, Handle<SceneObject> parent = {},
                                  bool instantiateInWorldSpace = false);
  static OrderedMap<std::string, Ref<TextAsset>> LoadAllLuaAssets();
};

}  // namespace qx
