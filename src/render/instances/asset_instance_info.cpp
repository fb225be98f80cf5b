/*
 * Runs an instance object from pool to pool: it dresses the pieces, takes damage, breaks, falls,
 * dissolves and is handed back. UpdateInstanceRenders begins a life and needs the object's id,
 * material and common block set beforehand. SetDestoryAmplitude breaks off single chunks or calls
 * DestoryInstance, from which two scheduled calls lead through DestoryStartFinished to
 * DestoryEndFinished, while LateUpdate sinks the object and refreshes its shader values. The
 * recycled flag stops LateUpdate and late callbacks between lives. Two static registries, one of
 * enabled components and one by server id, serve lookups and the outline.
 */
#include "render/instances/asset_instance_info.h"

#include "core/game_layer.h"
#include "core/game_util.h"
#include "core/services/worker_thread_queue.h"
#include "engine/base/time.h"
#include "engine/graphics/renderer.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/instances/batching/matrix_helper.h"
#include "render/instances/batching/server_instance_info.h"
#include "render/instances/server_instance_objects.h"
#include "render/settings/game_global_setting.h"
#include "render/settings/game_shader_ids.h"
#include "render/settings/object_outline.h"

namespace qx {

QX_TYPE(AssetBrokenChunkMap, Component) { type.Field("ChunkObj", &AssetBrokenChunkMap::ChunkObj); }
QX_TYPE(AssetInstanceInfo, Component, InteractiveInterface) {}

namespace {

constexpr float kSinkSpeed = -0.175f;  // Of a dissolving object, in metres a second for each unit of speed.
constexpr float kDissolveDelay = 5;    // Seconds from the start of the dissolve to the recycling.

// The clock that the vegetation shaders read, as u_camera_position.w.
float ShaderTime() { return static_cast<float>(Time::Now()); }

// These two kinds of piece never break off from a single hit, and they keep their full scale when
// the whole falls.
bool IsMainOrBase(const SceneObject& piece) {
  return piece.Tag() == GameTag::TAG_CHUNK_MAIN || piece.Tag() == GameTag::TAG_CHUNK_BASE;
}

}  // namespace

Handle<AssetInstanceInfo> AssetInstanceInfo::GetAssetInstanceInfo(Handle<SceneObject> Trans) {
  return Trans ? Trans->GetComponentInParent<AssetInstanceInfo>(Inactive::Include) : nullptr;
}

int AssetInstanceInfo::GetInstanceCollitionLayer() {
  return GameLayer::Mask(GameLayer::LAYER_TREE, GameLayer::LAYER_OBJECT, GameLayer::LAYER_VISUAL);
}

void AssetInstanceInfo::ResetAssetInstances() {
  // Walks a copy, because OnDisable erases from the set and would invalidate the loop's iterator
  // if recycling disables the object.
  for (AssetInstanceInfo* instance : std::vector(CachedAssetInstances.begin(), CachedAssetInstances.end()))
    ServerInstanceObjects::RecycleServerInstance(instance->ServerInstance);
  ClearCachedAssetInstances();
}

// Forgets the entries only; the objects themselves stay as they are.
void AssetInstanceInfo::ClearCachedAssetInstances() {
  CachedAssetInstances.clear();
  CachedServerInstanceGUIDs.clear();
}

void AssetInstanceInfo::UpdateAssetInstanceOutline() {
  if (ObjectOutline::OutlinedInstanceIDs().empty()) return;
  for (AssetInstanceInfo* info : CachedAssetInstances)
    if (info->IsEnabled() && info->Object().IsActiveInHierarchy())
      ObjectOutline::OutlineObjectByInstanceID(*info);
}

// An instance with a RenderMesh is outlined from that mesh and a computed matrix; the others hand
// over their renderers one by one.
bool AssetInstanceInfo::SelectAsset() {
  if (!Material) return true;
  if (RenderMesh) {
    Matrix4 matrix;
    // Takes x for the whole scale, so the outline fits only an object that is scaled evenly.
    MatrixHelper::TRS(matrix, Object().Position(), VisualPos, Object().EulerAngles(), Object().LocalScale().x,
                      1);
    ObjectOutlineStats::AddOutlineObject(RenderMesh, Material, matrix, MaterialBlock.get());
    return false;
  }
  for (const Handle<Renderer>& render : CollectRenders())
    ObjectOutlineStats::AddOutlineObject(render, MaterialBlock.get());
  return false;
}

void AssetInstanceInfo::OnEnable() {
  CachedAssetInstances.insert(this);
  ActiveState_ = true;
}

// Leaves the entry by server id in place; ResetInstance removes that one. The monitor type and
// metadata flag go back to unread, so the next use doesn't inherit them.
void AssetInstanceInfo::OnDisable() {
  CachedAssetInstances.erase(this);
  ActiveState_ = false;
  InteractiveMonitorType = kUnreadMonitorType;
  IsReadedMetaData = false;
}

Handle<Collider> AssetInstanceInfo::InteractiveGetCollider() const {
  return Object().GetComponent<Collider>();
}

const std::vector<Handle<Renderer>>& AssetInstanceInfo::CollectRenders() {
  // Searched once and then kept for the component's life, inactive pieces included, since
  // ResetInstance switches them all off. A piece may have gone since, hence the null checks in the
  // loops.
  if (!Renders_) Renders_ = Object().GetComponentsInChildren<Renderer>(Inactive::Include);
  return *Renders_;
}

void AssetInstanceInfo::CollectChunkMaps() {
  if (!ChunkMapList) ChunkMapList = Object().GetComponentsInChildren<AssetBrokenChunkMap>(Inactive::Include);
}

// Does nothing without a common block, so renderers keep the properties they were last given.
void AssetInstanceInfo::ApplyBlock() {
  if (!MaterialBlock || CollectRenders().empty()) return;
  // The common block is shared and const, so this object's own values go into a copy.
  block_ = *MaterialBlock;
  block_.SetVector(GameShaderIDs::GatherShakeID, gather_shake_);
  block_.SetVector(GameShaderIDs::WavingOffsetFactor, Vector4(VisualPos, 0));
  block_.SetVector(GameShaderIDs::DissolveID, Vector4(DestroyParam, 0, 0));
  for (const Handle<Renderer>& render : CollectRenders()) {
    if (!render) continue;
    render->SetSharedMaterial(Material);
    render->properties = block_;
  }
}

void AssetInstanceInfo::CancelDelayedCalls() {
  // Zeroes each id as it is cancelled, so that no spent id is cancelled again later.
  for (Scheduler::Id& id : delayed_) Scheduler::Cancel(std::exchange(id, 0));
}

void AssetInstanceInfo::UpdateInstanceRenders(int layer, float ShakeAmplite, bool blocks, float Mass,
                                              float DisappearTime) {
  DestoryLiveTime = DisappearTime;
  // Id must already be the new one. An entry left by another object under the same id is replaced.
  CachedServerInstanceGUIDs[Id] = this;
  CollectRenders();
  CollectChunkMaps();
  ChunkMapping.clear();

  gather_shake_ = {ShaderTime(), ShakeAmplite, 0, 0};
  Layer = layer;
  BlockEnable = blocks;
  const int pieces_layer = blocks ? layer : GameLayer::LAYER_VISUAL;
  for (const Handle<Renderer>& render : *Renders_) {
    if (!render) continue;
    SceneObject& piece = render->Object();
    render->SetSharedMaterial(Material);
    render->shadows = ShadowCasting::Off;
    piece.SetLayer(pieces_layer);
    piece.SetActive(true);
    if (const Handle<MeshCollider> collider = piece.GetComponent<MeshCollider>()) {
      collider->SetConvex(true);
      // A piece that stands for another chunk is a trigger whether or not the object blocks, and
      // skips the mass and body setup below.
      if (piece.GetComponent<AssetBrokenChunkMap>()) {
        collider->SetTrigger(true);
        continue;
      }
      collider->SetTrigger(!blocks);
      // The top never blocks, even on an object that does.
      if (piece.Tag() == GameTag::TAG_CHUNK_TOP) {
        collider->SetTrigger(true);
        piece.SetLayer(GameLayer::LAYER_VISUAL);
      }
      if (const Handle<RigidBody> body = piece.GetComponent<RigidBody>()) {
        body->mass = Mass;
        // Holds the piece still until a hit or the fall releases it.
        body->SetKinematic(true);
      }
    }
  }
  for (const Handle<AssetBrokenChunkMap>& map : *ChunkMapList) {
    if (!map) continue;
    map->Object().SetLayer(pieces_layer);
    map->Object().SetActive(true);
    if (map->ChunkObj) ChunkMapping[&*map->ChunkObj] = &map->Object();
  }
  DestoryAmplitude_ = 0;
  DestroyParam = {};  // One taken from its pool keeps the dissolve that ended its last felling.
  ApplyBlock();
  Recycled_ = false;
  CancelDelayedCalls();
}

// With a FractureAmplitude of 0.5, 0.3 is only recorded, 0.7 knocks off the hit chunk, 1 also
// fells the whole, and 2 removes it without any push.
void AssetInstanceInfo::SetDestoryAmplitude(float Amplitude, Handle<Collider> hitCollider,
                                            const Vector3& hitPosition, const Vector3& hitNormal,
                                            float FractureAmplitude) {
  if (!ServerInstance || DestoryAmplitude_ > 0.99f) return;
  // Replaces the earlier amplitude; hits don't add up here.
  DestoryAmplitude_ = Amplitude;
  if (Amplitude <= FractureAmplitude) return;

  // Only a piece of its own breaks off, whatever collider the caller names.
  if (CollectRenders().size() >= 2 && hitCollider && hitCollider->Object().IsWithin(Object()) &&
      !IsMainOrBase(hitCollider->Object())) {
    // Reached only with two or more renderers: an object of one piece has no chunk to lose.
    SceneObject& hit = hitCollider->Object();
    hit.SetLocalScale(Vector3(kChunkScale));
    Handle<SceneObject> chunk = &hit;
    Handle<Collider> collider = hitCollider;
    const Handle<AssetBrokenChunkMap> map = hit.GetComponent<AssetBrokenChunkMap>();
    if (map && map->ChunkObj) {
      // The hit piece stands for another, which is what breaks off.
      chunk = map->ChunkObj;
      // The push below must reach the body of the chunk that breaks off, not that of the hidden
      // piece.
      collider = chunk->GetComponent<Collider>();
      hit.SetActive(false);
      if (!collider) return;
    } else if (const auto partner = ChunkMapping.find(&hit);
               partner != ChunkMapping.end() && partner->second) {
      partner->second->SetActive(false);
    }
    if (chunk->Layer() == GameLayer::LAYER_TREE) chunk->SetLayer(GameLayer::LAYER_VISUAL);
    if (Amplitude <= 1.99f) {
      if (const Handle<RigidBody> body = collider->AttachedBody()) {
        body->drag = 0.25f;
        if (const Handle<MeshCollider> mesh = chunk->GetComponent<MeshCollider>()) mesh->SetConvex(true);
        Vector3 at = hitPosition;
        if (const Handle<Renderer> render = chunk->GetComponent<Renderer>()) {
          render->shadows = ShadowCasting::On;
          at = render->WorldBounds().center;
        }
        // Must come before the impulse, which doesn't move a kinematic body.
        body->SetKinematic(false);
        body->AddImpulseAt(hitNormal * BrokenForce, at);
      }
    }
  }
  if (DestoryAmplitude_ > 0.99f) DestoryInstance(Amplitude > 1.99f);
}

void AssetInstanceInfo::PushChunk(SceneObject& chunk, const Vector3& impulse, const Vector3& at) {
  const Handle<RigidBody> body = chunk.GetComponent<RigidBody>();
  if (!body) return;
  body->SetKinematic(false);
  body->AddImpulseAt(impulse, at);
}

void AssetInstanceInfo::DestoryInstance(bool immediate) {
  ImmediateDestroy = immediate;
  if (ServerInstance) {
    WorkerThreadQueue::WaitForFinish();  // The render task reads the flag.
    ServerInstance->Flag = InstanceFlag::Flag_Destoryed;
  }
  // One already recycled still gets its server instance flagged above, but no physics and no new
  // timer.
  if (Recycled_) return;

  if (!CollectRenders().empty()) {
    const Vector3 origin = Object().Position();
    for (const Handle<Renderer>& render : *Renders_) {
      if (!render) continue;
      SceneObject& piece = render->Object();
      // Push strength: 5 for the base, 5 * 0.75 = 3.75 for the main piece, 1.25 for the rest.
      float force = 5;
      render->shadows = ShadowCasting::On;
      if (!IsMainOrBase(piece)) {
        piece.SetLayer(GameLayer::LAYER_VISUAL);
        piece.SetLocalScale(Vector3(kChunkScale));
        force = 1.25f;
      }
      if (!BlockEnable) piece.SetLayer(GameLayer::LAYER_VISUAL);
      if (const Handle<MeshCollider> collider = piece.GetComponent<MeshCollider>()) {
        collider->SetConvex(true);
        collider->SetTrigger(false);
      }
      const Handle<RigidBody> body = piece.GetComponent<RigidBody>();
      if (immediate || !body) continue;
      body->drag = 0.5f;
      const bool main = piece.Tag() == GameTag::TAG_CHUNK_MAIN;
      if (main) {
        body->mass += 5;
        body->angular_drag = 0.5f;
        force *= 0.75f;
      }
      const Bounds bounds = render->WorldBounds();
      const Vector3 center = bounds.center;
      // Pieces of an object burst outward from its origin with BrokenForce alone; the strengths
      // above count only for the other layers.
      if (Layer == GameLayer::LAYER_OBJECT) {
        PushChunk(piece, Normalized(center - origin) * BrokenForce, center);
        continue;
      }
      Vector3 direction;
      float height = center.y;
      if (main) {
        // The trunk falls away from the player, and along where he looks.
        const Vector3 away = GameUtil::Get2DDir(origin - GameGlobalSetting::PlayerPosition);
        direction = GameUtil::Get2DDir(away + GameGlobalSetting::PlayerDirection);
        // Pushing near the top makes the trunk topple: with its centre at 4 and a half height of
        // 4, the push lands at 4 + 3 = 7 of 8.
        height += bounds.extents.y * 0.75f;
      } else {
        direction = Random::Shared().InsideUnitSphere();
      }
      // Drops the vertical part, so pieces are pushed sideways and gravity does the rest.
      PushChunk(piece, Vector3(direction.x, 0, direction.z) * force * BrokenForce,
                {center.x, height, center.z});
    }
    ApplyBlock();
  }
  InstanceFalling = true;
  delayed_[0] =
      Scheduler::After(immediate ? 0 : DestoryLiveTime, {this, &AssetInstanceInfo::DestoryStartFinished});
}

void AssetInstanceInfo::DestoryStartFinished() {
  delayed_[0] = 0;
  if (Recycled_) return;
  // Start time on the shaders' clock, then speed. ApplyBlock has to pass both on before the common
  // block is dropped below.
  DestroyParam = {ShaderTime(), ImmediateDestroy ? 20 : 0.75f};
  InstanceDestroying = true;
  if (!CollectRenders().empty()) {
    ApplyBlock();
    for (const Handle<Renderer>& render : *Renders_) {
      if (!render) continue;
      if (const Handle<RigidBody> body = render->Object().GetComponent<RigidBody>()) {
        render->Object().SetLayer(GameLayer::LAYER_VISUAL);
        // From here LateUpdate moves the object, so physics must let go of the pieces.
        body->SetKinematic(true);
      }
    }
  }
  // The dissolve goes on in the shaders from its start time and speed, with the block that they have.
  MaterialBlock = nullptr;
  delayed_[1] =
      Scheduler::After(ImmediateDestroy ? 0 : kDissolveDelay, {this, &AssetInstanceInfo::DestoryEndFinished});
}

void AssetInstanceInfo::DestoryEndFinished() {
  delayed_[1] = 0;
  ServerInstanceObjects::RecycleServerInstance(ServerInstance);
  // Set until UpdateInstanceRenders starts another life.
  Recycled_ = true;
  InstanceDestroying = InstanceFalling = false;
  CancelDelayedCalls();
}

void AssetInstanceInfo::LateUpdate() {
  if (Recycled_) return;
  if (InstanceDestroying) {
    Vector3 position = Object().Position();
    // The same clock as the stored start time, so the elapsed time counts from 0.
    position.y += (ShaderTime() - DestroyParam.x) * DestroyParam.y * kSinkSpeed;
    Object().SetPosition(position);
  }
  // Repeated each frame so that changes to the common block or material reach the renderers; it
  // has no effect once the dissolve has dropped the block.
  ApplyBlock();
}

void AssetInstanceInfo::ResetInstance() {
  // Another object may have registered under this id since, and its entry must stay. The erase
  // needs the old Id, so it comes before the id is cleared.
  if (CachedServerInstanceGUIDs.contains(Id) && CachedServerInstanceGUIDs[Id] == this)
    CachedServerInstanceGUIDs.erase(Id);
  Id = 0;
  InstanceDestroying = InstanceFalling = false;
  for (const Handle<Renderer>& render : CollectRenders()) {
    if (!render) continue;
    render->Object().ResetLocalPose();
    render->Object().SetActive(false);
  }
  CollectChunkMaps();
  // A pass of its own, as a mapped piece need not have a renderer.
  for (const Handle<AssetBrokenChunkMap>& map : *ChunkMapList) {
    if (!map) continue;
    map->Object().ResetLocalPose();
    map->Object().SetActive(false);
  }
  Recycled_ = true;
  // A timer left running would dissolve or recycle the object during its next life.
  CancelDelayedCalls();
}

}  // namespace qx
