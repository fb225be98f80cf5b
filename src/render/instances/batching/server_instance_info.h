#pragma once

#include "engine/base/event.h"
#include "engine/math/quaternion.h"
#include "engine/reflection/type_info.h"
#include "engine/scene/component.h"

namespace qx {

class AssetInstanceInfo;
class LayerInstanceBatcher;

// Where a server instance stands: met by the fill (Flag_Destorying hides the placed copy but keeps its
// shadow), and gone for good once its object has been destroyed (Flag_Destoryed hides both).
enum class InstanceFlag { Flag_None, Flag_Destorying, Flag_Destoryed };

// Ties the key of a placed tree or object to the object that the server has made of it.
// The instance renderer makes and recycles the objects themselves
// (render/instances/server_instance_objects.h).
class ServerInstanceInfo {
 public:
  using ObjectFunctionCallback = qx::Callback<void(const AnyRef&)>;

  explicit ServerInstanceInfo(int64_t id) : ServerInstanceID(id) {}

  void AddCallback(ObjectFunctionCallback callback) { Callback.Add(std::move(callback)); }
  bool CallbackIsValid() const { return static_cast<bool>(Callback); }
  // Hands the object to everyone who waits for it, once.
  void CreateNotice();

  const int64_t ServerInstanceID;
  Event<const AnyRef&> Callback;
  InstanceFlag Flag = InstanceFlag::Flag_None;

  // Of the placed copy, as the fill met it.
  int ItemID = 0;
  uint16_t Hash = 0;
  Vector3 Pos;  // In client coordinates.
  Vector3 Scale = kOne;
  Quaternion Rotate = kIdentity;
  const LayerInstanceBatcher* Batcher = nullptr;  // That of its asset.

  Handle<AssetInstanceInfo> InstanceInfo;  // Its object, once made.
  bool Recycled = false;                   // The object has gone back to its pool.
};

}  // namespace qx
