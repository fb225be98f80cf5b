#pragma once

#include <memory>

#include "engine/base/function_ref.h"
#include "render/instances/instance_style.h"

namespace qx {

class Mesh;
class ServerInstanceInfo;

// What the batcher hands to the collider pools for one tree or object near the view centre.
struct ColliderInfo {
  int64_t Id = 0;  // The key of its position.
  uint16_t Hash = 0;
  int ItemId = 0;
  int64_t ValidateID = 0;  // Changes when the instance under the same key moves or changes size.
  int Layer = -1;          // -1 until it is handed on, which gives it the layer of its kind.
  ActionType Action = ActionType::Action_None;
  AssetType Type = AssetType::Asset_MAX;
  Vector3 WorldPos, VisualPos;  // In client and in server coordinates.
  Vector3 Rotate;               // Degrees.
  float Scale = 1;
  Ref<qx::Material> Material;  // Of the finest level.
  Ref<Mesh> RenderMesh, ColiderVisual;
  bool EnableColliderBlock = true;
  std::shared_ptr<PropertyBlock> MaterialBlock;
};

// What the batcher asks of the instance renderer that owns it. Each member has a harmless default, so that
// the batcher can be driven without one.
class InstanceBatcherHost {
 public:
  virtual ~InstanceBatcherHost() = default;

  // The render task's: whether an eliminate volume hides trees and objects at a client position.
  virtual bool ContainsInEliminateBlock(const Vector3&) const { return false; }

  // The main thread's, between tasks.
  virtual bool IsPlaying() const { return true; }
  // Whether any eliminate volume is drawn into the texture that the vegetation shaders read.
  virtual bool IsEliminateRenderEnable() const { return false; }
  virtual void EnableCollider(const ColliderInfo&, const Ref<Mesh>& /*collider*/) {}
  // Makes the object of a server instance that the fill has met, with the look of its asset.
  virtual void NewTypedServerInstance(const InstanceStyle&, const std::shared_ptr<ServerInstanceInfo>&) {}
  // Gives the object of a server instance back to its pool.
  virtual void RecycleServerInstance(const std::shared_ptr<ServerInstanceInfo>&) {}
  // The server instances whose objects exist, by id.
  virtual void ForEachLiveServerInstance(
      FunctionRef<void(int64_t, const std::shared_ptr<ServerInstanceInfo>&)>) const {}
};

}  // namespace qx
