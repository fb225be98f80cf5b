#pragma once

#include <deque>

#include "engine/base/ordered_map.h"
#include "resources/resource_types.h"

namespace qx {

// Destroys a scene object, a component or an asset; anything else is left alone.
void DestroyEngineObject(const AnyRef& object, bool immediate);

// The instances that the resource manager has made, and those that wait to be used again.
class InstanceCache {
 public:
  explicit InstanceCache(Handle<SceneObject> parking_place) : CachedInstanceParent(parking_place) {}

  // Templates, materials and stored data are copied. Other assets never change, so they are their own
  // instances, and are neither parked nor destroyed.
  AnyRef Create(const AnyRef& source, const std::string& path, AutoInstanceClearType clearType);
  // The oldest parked instance of the path, active again; false if there is none.
  AnyRef TakeParked(const std::string& path);
  bool Park(std::string_view path, const AnyRef& instance);
  void Destroy(const AnyRef& instance, bool immediate);
  void Clear(AutoInstanceClearType clearType);
  std::string PathOf(const AnyRef& instance) const;

 private:
  struct AutoInstanceInfo {
    AnyRef instance;
    std::string ResourcePath;
    AutoInstanceClearType ClearType;
    Vector3 DefaultScale;
  };
  using Parked = TextMap<std::deque<AnyRef>>;

  Parked& ParkedOf(AutoInstanceClearType clearType) { return parked_.at(static_cast<size_t>(clearType)); }
  bool IsSharedAsset(const AnyRef& object) const;

  Handle<SceneObject> CachedInstanceParent;
  OrderedMap<uint64_t, AutoInstanceInfo> created_;
  std::array<Parked, static_cast<size_t>(AutoInstanceClearType::Max)> parked_;
};

}  // namespace qx
