#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/graphics/property_block.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scheduler.h"
#include "interaction/interactive_interface.h"
#include "render/instances/asset_types.h"

namespace qx {

class Material;
class Mesh;
class Renderer;
class ServerInstanceInfo;
class Template;

// Pairs a chunk of a broken template with another: hitting this one breaks off the other.
class AssetBrokenChunkMap : public Component {
 public:
  Handle<SceneObject> ChunkObj;
};

// On one of the massed instances once it has become an object of its own: the object that the server has made
// of a placed tree or object, which can break, fall and dissolve, or a pooled collider near the player, which
// only tells what was hit.
class AssetInstanceInfo : public Component,
                          public InteractiveInterface,
                          public InteractiveClientObjectDataInterface {
 public:
  static constexpr int kClientObject = 1;  // Its kind, among the things that can be interacted with.
  static constexpr int kUnreadMonitorType = std::numeric_limits<int>::min();
  static constexpr float kChunkScale = 0.8f;  // Of a chunk that has broken off.

  // The one on the object or the nearest above it.
  static Handle<AssetInstanceInfo> GetAssetInstanceInfo(Handle<SceneObject> Trans);
  // Layers 11, 12 and 31.
  static int GetInstanceCollitionLayer();
  // Gives every server instance's object back to its pool, and forgets them all.
  static void ResetAssetInstances();
  static void ClearCachedAssetInstances();
  static const std::unordered_set<AssetInstanceInfo*>& GetCachedAssetInstances() {
    return CachedAssetInstances;
  }
  static const std::unordered_map<int64_t, Handle<AssetInstanceInfo>>& GetCachedCreatedServerInstances() {
    return CachedServerInstanceGUIDs;
  }
  static bool IsServerInstanceIDExsit(int64_t id) { return CachedServerInstanceGUIDs.contains(id); }
  // Asks the selection outline to outline each running instance whose id it holds.
  static void UpdateAssetInstanceOutline();

  // Queues what it draws with for the outline. True when it has no material, and so nothing to outline.
  bool SelectAsset();
  // Prepares the pieces of a server instance's object.
  void UpdateInstanceRenders(int Layer, float ShakeAmplite, bool BlockEnable, float Mass,
                             float DisappearTime);
  // Damage from a hit, at a client position. Above FractureAmplitude the hit chunk breaks off; above 0.99 the
  // whole falls and dissolves, and above 1.99 at once, without physics.
  void SetDestoryAmplitude(float Amplitude, Handle<Collider> hitCollider, const Vector3& hitPosition,
                           const Vector3& hitNormal, float FractureAmplitude);
  void DestoryInstance(bool immediate);
  void DestoryStartFinished();
  void DestoryEndFinished();
  // Back to its pool, drawing nothing.
  void ResetInstance();
  bool IsAilive() const { return Object().IsActiveInHierarchy(); }
  float DestoryAmplitude() const { return DestoryAmplitude_; }
  bool Recycled() const { return Recycled_; }
  bool ActiveState() const { return ActiveState_; }
  const std::vector<Handle<Renderer>>& Renders() { return CollectRenders(); }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // InteractiveInterface.
  int InteractiveGetObjectType() const override { return kClientObject; }
  Vector3 InteractiveGetPos() const override { return Object().Position(); }
  int InteractiveGetLayer() const override { return Object().Layer(); }
  Handle<Collider> InteractiveGetCollider() const override;
  Handle<SceneObject> InteractiveGetMainObj() const override { return &Object(); }
  int InteractiveGetMonitorType() override { return InteractiveMonitorType; }
  bool InteractiveIsCanInteractive() const override { return true; }
  // InteractiveClientObjectDataInterface.
  int InteractiveGetClientObjectType() const override { return kClientObject; }
  int InteractiveGetClientObjectAssetType() const override { return static_cast<int>(Type); }
  uint16_t InteractiveGetClientObjectHash() const override { return Hash; }
  uint64_t InteractiveGetClientObjecClientID() const override { return static_cast<uint64_t>(Id); }
  int InteractiveGetStdWorldUnitID() const override { return StdWorldUnitID; }

  int64_t Id = 0;  // The server instance's id, or a collider's key.
  uint16_t Hash = 0;
  AssetType Type = AssetType::Asset_Grass;
  int ItemId = 0;
  bool IsReadedMetaData = false;
  ActionType Action = ActionType::Action_None;
  Ref<qx::Material> Material;
  Ref<Mesh> RenderMesh;                                // A collider's, for the outline.
  std::shared_ptr<const PropertyBlock> MaterialBlock;  // The common one of its asset; none once it dissolves.
  Ref<Asset> InstanceTemplate;                         // What it was made from, which keys its pool.
  std::shared_ptr<ServerInstanceInfo> ServerInstance;  // None for a collider.
  float BrokenForce = 0;
  bool BlockEnable = true;
  Vector3 VisualPos{0, 0, 0};
  int Layer = 0;
  float DestoryLiveTime = 5;  // Seconds from the break to the dissolve.
  bool ImmediateDestroy = false;
  Vector2 DestroyParam{0, 0};  // When the dissolve began, and its speed.
  bool InstanceDestroying = false, InstanceFalling = false;
  int InteractiveMonitorType = kUnreadMonitorType;
  int StdWorldUnitID = 0;

 private:
  static inline std::unordered_set<AssetInstanceInfo*> CachedAssetInstances;
  static inline std::unordered_map<int64_t, Handle<AssetInstanceInfo>> CachedServerInstanceGUIDs;

  const std::vector<Handle<Renderer>>& CollectRenders();
  void CollectChunkMaps();
  // The common block with its own values on top, into every renderer.
  void ApplyBlock();
  void CancelDelayedCalls();
  void PushChunk(SceneObject& chunk, const Vector3& impulse, const Vector3& at);

  std::optional<std::vector<Handle<Renderer>>> Renders_;
  std::optional<std::vector<Handle<AssetBrokenChunkMap>>> ChunkMapList;
  std::unordered_map<SceneObject*, Handle<SceneObject>> ChunkMapping;  // Paired chunk to its map's object.
  PropertyBlock block_;
  Vector4 gather_shake_{0, 0, 0, 0};
  float DestoryAmplitude_ = 0;
  bool Recycled_ = false;
  bool ActiveState_ = false;
  std::array<Scheduler::Id, 2> delayed_{};
};

}  // namespace qx
