/*
 * Turns the renderers, colliders, LOD groups, lights and rigid bodies of scene objects into binary
 * records and back. ConfigSerialize fills a record from a live component, Transfer moves its
 * fields through a stream in one order for both directions, and CreateComponent puts the component
 * on an object again. Meshes and materials travel as path hashes that are resolved while the
 * object is built, and the code allows for the assets to arrive after CreateComponent has
 * returned.
 */
#include "world/tilescene/engine_serializers.h"

#include "core/game_layer.h"
#include "engine/base/log.h"
#include "engine/base/thread_pool.h"
#include "engine/graphics/light.h"
#include "engine/graphics/lod_group.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "render/settings/water_render_visible.h"
#include "world/streaming/world_assets.h"
#include "world/tilescene/blob_stream.h"
#include "world/tilescene/serialize_helper.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx {
namespace {

// `give` gets the asset if it can be had and the renderer is still there.
template <class T, class Give>
void LoadFor(Handle<MeshRenderer> renderer, int hash, Give give) {
  // A hash that has no known path ends here without a message, and the renderer keeps what it has.
  const std::string* path = SubSceneSerializer::GetGlobalAssetPathByHash(hash);
  if (!path) return;
  LoadWorldAsset<T>(*path, [=](const Ref<T>& asset) {
    // The handle is tested when the asset comes, since the renderer may have been destroyed while
    // it was loading.
    if (renderer && asset) give(*renderer, asset);
  });
}

// A flag, and what follows it only if it is set.
template <class... Values>
void TransferIf(BlobStream& stream, bool& flag, Values&... values) {
  // The flag goes first, so that in reading the branch below depends on the value just read.
  // Unset, the values take no room in the stream and are cleared, in writing too, which leaves the
  // record as a reader would get it.
  stream(flag);
  flag ? stream(values...) : void(((values = {}), ...));
}

// A mesh that a tool made has no place in the content, unless its object says where the tool saved it.
int MeshHashOf(const Ref<Mesh>& mesh, const SceneObject& object, std::string MeshReplacement::*saved,
               SubSceneSerializer& tile) {
  if (!mesh) return 0;
  // A path in the content wins. Only a mesh without one falls back to the path in MeshReplacement,
  // where `saved` picks the field: MeshPath for renderers, ColliderMeshPath for colliders. The
  // result 0 stands for no mesh as well as for a mesh without a path, but only the latter is
  // logged.
  if (const int hash = GameSerializerHelper::GetAssetResHash(mesh.Get(), tile)) return hash;
  const Handle<MeshReplacement> replacement = object.GetComponent<MeshReplacement>();
  const int hash =
      replacement ? tile.AddTmpAssetResHash(GameSerializerHelper::GetResourcePath(*replacement.*saved)) : 0;
  if (!hash) Log::Error("the mesh \"{}\" of \"{}\" has no path", mesh->Name(), object.FullPath());
  return hash;
}

}  // namespace

// The order of these calls is the layout of the stored record, so moving a field makes existing
// data unreadable.
void MeshRenderComponentSerializer::Transfer(BlobStream& stream) {
  stream.Version(2);
  stream(MeshHash);
  stream.List<uint8_t>(MaterialsHash);
  stream(WaterRenderVisibleFlag, DisableShadow);
}

namespace {

// Water is drawn by the reflection pass once it has a material, which it may not have had when it was
// enabled.
void RefreshWater(const MeshRenderer& renderer) {
  const Handle<WaterRenderVisible> water = renderer.Object().GetComponent<WaterRenderVisible>();
  // Called after the mesh and after each material, because any of them can be the last to arrive.
  if (water && water->IsRunning()) water->ResetVisible();
}

}  // namespace

// What needs no asset is set at once. The mesh and the materials are then asked for one by one and
// may come in any order.
void MeshRenderComponentSerializer::CreateComponent(const BuildSite& site) {
  MeshRenderer& renderer = site.object.GetOrAddComponent<MeshRenderer>();
  // This only switches shadows off. Without the flag the renderer keeps the mode it has.
  if (DisableShadow) renderer.shadows = ShadowCasting::Off;
  // Added before any load is asked for, so that RefreshWater finds it even if an asset is handed
  // over immediately.
  if (WaterRenderVisibleFlag > 0) site.object.GetOrAddComponent<WaterRenderVisible>();
  LoadFor<Mesh>(renderer, MeshHash, [](MeshRenderer& to, const Ref<Mesh>& mesh) {
    to.mesh = mesh;
    // A group takes its size from its renderers, which had none when it was made.
    if (const auto group = to.Object().GetComponentInParent<LodGroup>()) group->RecalculateBounds();
    RefreshWater(to);
  });
  // The slots must exist before the loads start, as each material is put in by index. A material
  // that can't be had leaves its slot as it was, and an empty list leaves the renderer's own
  // materials alone.
  if (!MaterialsHash.empty()) renderer.materials.resize(MaterialsHash.size());
  for (size_t i = 0; i < MaterialsHash.size(); ++i) {
    LoadFor<Material>(renderer, MaterialsHash[i], [i](MeshRenderer& to, const Ref<Material>& material) {
      // The list may have become shorter since the load began, so the index is checked again.
      if (i < to.materials.size()) to.materials[i] = material;
      RefreshWater(to);
    });
  }
}

bool MeshRenderComponentSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&,
                                                    SubSceneSerializer& tile) {
  const auto& renderer = static_cast<const MeshRenderer&>(component);
  const SceneObject& object = renderer.Object();
  DisableShadow = renderer.shadows == ShadowCasting::Off;
  MeshHash = GameSerializerHelper::GetAssetResHash(renderer.mesh.Get(), tile);
  // The hash is 0 for a renderer without a mesh and for a mesh outside the content. Only the
  // second goes on to look for a saved path, and it loses its shadow even if the renderer casts
  // one.
  if (!MeshHash && renderer.mesh) {
    MeshHash = MeshHashOf(renderer.mesh, object, &MeshReplacement::MeshPath, tile);
    // Such meshes are water and roads, which cast none.
    DisableShadow = true;
  }
  WaterRenderVisibleFlag = object.GetComponent<WaterRenderVisible>() ? 1 : 0;
  MaterialsHash.clear();
  for (const Ref<Material>& material : renderer.materials) {
    // One hash is pushed for each slot, even an empty one, so that positions hold: the third
    // material comes back as materials[2] whatever became of the second.
    MaterialsHash.push_back(GameSerializerHelper::GetAssetResHash(material.Get(), tile));
    if (material && !MaterialsHash.back())
      Log::Error("the material \"{}\" of \"{}\" has no path", material->Name(), object.FullPath());
  }
  return true;
}

std::vector<ComponentSerialzeAttribute> MeshRenderComponentSerializer::Registrations() {
  return {{&TypeOf<MeshRenderer>(), {&TypeOf<MeshReplacement>(), &TypeOf<WaterRenderVisible>()}}};
}

void ColliderComponentSerializer::Transfer(BlobStream& stream) {
  const int version = stream.Version(2);
  // Older records end early, so the later fields get their defaults before the read. A version 0
  // record comes out enabled, solid and not convex, and a version 1 record lacks Convex alone. In
  // writing, these fields hold the values to be stored and must not be touched.
  if (stream.IsReading()) std::tie(IsTrigger, Actived, Convex) = std::tuple(false, true, false);
  stream(Type, MeshHash, Center, Size, Radius, Height, Direction);
  if (version >= 1) stream(IsTrigger, Actived);
  if (version >= 2) stream(Convex);
}

void ColliderComponentSerializer::CreateComponent(const BuildSite& site) {
  // The hash is looked at before the type. A record of type Collider_Mesh with hash 0 matches no
  // branch below and builds nothing.
  if (MeshHash != 0) return LoadMeshCollider(site);
  // A NaN or an infinity throws before any component is added. Radius and height are paired in a
  // vector for the same check.
  if (!IsFinite(Center) || !IsFinite(Size) || !IsFinite(Vector2(Radius, Height)))
    throw Error("the collider of \"{}\" is not finite", site.object.Name());
  if (Type == ColliderType::Collider_Box) {
    auto& box = site.object.GetOrAddComponent<BoxCollider>();
    box.SetCenter(Center);
    box.SetSize(Size);
  } else if (Type == ColliderType::Collider_Sphere) {
    auto& sphere = site.object.GetOrAddComponent<SphereCollider>();
    sphere.SetCenter(Center);
    sphere.SetRadius(Radius);
  } else if (Type == ColliderType::Collider_Capsule) {
    auto& capsule = site.object.GetOrAddComponent<CapsuleCollider>();
    capsule.SetCenter(Center);
    capsule.SetRadius(Radius);
    capsule.SetHeight(Height);
    capsule.SetDirection(Direction);
  }
}

void ColliderComponentSerializer::LoadMeshCollider(const BuildSite& site) const {
  const std::string* path = SubSceneSerializer::GetGlobalAssetPathByHash(MeshHash);
  // This returns before the TileLoad is made, so a hash without a path leaves no load to wait for.
  if (!path) return;
  const int layer = site.object.Layer();
  // Roads and water are never convex, and only a convex mesh becomes a trigger. A record with
  // Convex and IsTrigger on the water layer therefore gives a solid collider that is not convex.
  const bool convex = Convex && layer != GameLayer::LAYER_ROAD && layer != GameLayer::LAYER_WATER;
  const auto attach = [object = Handle(&site.object), load = TileLoad(site.tile, site.counted), convex,
                       trigger = convex && IsTrigger, enabled = Actived](const Ref<Mesh>& mesh) {
    // Arrive comes first in the condition, so it is called even if the object is gone or the mesh
    // failed. Behind the other tests it would be skipped in those cases.
    if (!load.Arrive() || !object || !mesh) return;
    auto& collider = object->GetOrAddComponent<MeshCollider>();
    // Convexity is set before the mesh, to the same value that Cook was given, so that the
    // collider gets the mesh in the form it was cooked for.
    collider.SetConvex(convex);
    collider.SetSharedMesh(mesh);
    collider.SetEnabled(enabled);
    collider.SetTrigger(trigger);
  };
  LoadWorldAsset<Mesh>(*path, [attach, convex](const Ref<Mesh>& mesh) {
    // A failed load skips the cooking but still goes through attach, which has to report the
    // arrival.
    if (!mesh) return attach(mesh);
    // Cooking runs as a pool job. Attaching changes the scene object, so it belongs in the second
    // function, which follows the job, and not in the job itself.
    ThreadPool::Run([=] { MeshCollider::Cook(mesh, convex); }, [=] { attach(mesh); });
  });
}

bool ColliderComponentSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&,
                                                  SubSceneSerializer& tile) {
  const auto& collider = static_cast<const Collider&>(component);
  Type = ColliderType::Collider_Mesh;
  // Everything is reset because a kind below fills in only its own fields. A hash left from an
  // earlier mesh would make CreateComponent treat a box as a mesh collider.
  MeshHash = Direction = 0;
  Center = Size = kZero;
  Radius = Height = 0;
  Convex = false;
  IsTrigger = collider.IsTrigger();
  Actived = collider.IsEnabled();
  switch (collider.Kind()) {
    case ColliderKind::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      Type = ColliderType::Collider_Box;
      std::tie(Center, Size) = std::tuple(box.Center(), box.Size());
      return true;
    }
    case ColliderKind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      Type = ColliderType::Collider_Sphere;
      std::tie(Center, Radius) = std::tuple(sphere.Center(), sphere.Radius());
      return true;
    }
    case ColliderKind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      Type = ColliderType::Collider_Capsule;
      std::tie(Center, Radius, Height, Direction) =
          std::tuple(capsule.Center(), capsule.Radius(), capsule.Height(), capsule.Direction());
      return true;
    }
    case ColliderKind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(collider);
      Type = ColliderType::Collider_Mesh;
      Convex = mesh.IsConvex();
      MeshHash = MeshHashOf(mesh.SharedMesh(), collider.Object(), &MeshReplacement::ColliderMeshPath, tile);
      return true;
    }
    // Other kinds of collider have no form in the record, so false tells the caller that nothing
    // was captured.
    default:
      return false;
  }
}

// Four component types share this record, and Type and MeshHash tell them apart when it is built.
std::vector<ComponentSerialzeAttribute> ColliderComponentSerializer::Registrations() {
  return {{&TypeOf<BoxCollider>(), {}},
          {&TypeOf<MeshCollider>(), {}},
          {&TypeOf<SphereCollider>(), {}},
          {&TypeOf<CapsuleCollider>(), {}}};
}

void LODGroupComponentSerializer::Transfer(BlobStream& stream) {
  stream.Version(0);
  stream.List<int32_t>(Levels, [&](LodInfo& level) { stream(level.Width, level.Height, level.ChildIndex); });
}

// The children must be on the object already, as the indices are resolved here and not later.
void LODGroupComponentSerializer::CreateComponent(const BuildSite& site) {
  std::vector<LodLevel> levels;
  for (const auto& [width, height, child] : Levels) {
    // LodLevel begins with the height and the record with the width, so the two change places. A
    // level whose child index is -1 or out of range is kept without renderers, so that the levels
    // after it keep their numbers.
    levels.push_back({height, width, {}});
    if (HasIndex(site.object.Children(), child))
      levels.back().renderers.push_back(site.object.Child(child).GetComponent<Renderer>());
  }
  site.object.GetOrAddComponent<LodGroup>().SetLevels(std::move(levels));
}

bool LODGroupComponentSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&,
                                                  SubSceneSerializer&) {
  const auto& group = static_cast<const LodGroup&>(component);
  const auto& children = group.Object().Children();
  Levels.clear();
  for (const LodLevel& level : group.Levels()) {
    // A level is represented by its first renderer alone, which must sit on a direct child of the
    // group. One on the second child gives index 1, while one on a grandchild or on the group's
    // own object gives -1.
    const Renderer* shown = level.renderers.empty() ? nullptr : level.renderers.front().Get();
    const auto child = shown ? std::ranges::find(children, &shown->Object()) : children.end();
    Levels.push_back({level.fade_width, level.screen_height,
                      child == children.end() ? -1 : static_cast<int>(child - children.begin())});
  }
  return true;
}

std::vector<ComponentSerialzeAttribute> LODGroupComponentSerializer::Registrations() {
  return {{&TypeOf<LodGroup>(), {}}};
}

void LightComponentSerializer::Transfer(BlobStream& stream) {
  const int version = stream.Version(1);
  stream(Type, Shadow, ShadowStrength, Color.r, Color.g, Color.b, Intensity);
  // Version 0 has no bounce intensity, and 1 stands in for it.
  version >= 1 ? stream(BounceIntensity) : void(BounceIntensity = 1);
  LightAnimation& a = Animation;
  stream(LightCullMask, a.EnableOptimize);
  // Each animated property costs only its flag when it is off. The four calls must stay in this
  // order, since nothing in the stream names them.
  TransferIf(stream, a.DynamicIntensity, a.DynamicLightIntensity);
  TransferIf(stream, a.DynamicColor, a.DynamicLightColor);
  TransferIf(stream, a.DynamicPosition, a.DynamicLightPositionX, a.DynamicLightPositionY,
             a.DynamicLightPositionZ);
  TransferIf(stream, a.DynamicToggle, a.DynamicLightToggle);
}

void LightComponentSerializer::CreateComponent(const BuildSite& site) {
  Light& light = site.object.GetOrAddComponent<Light>();
  // The engine has no lights with an area and no bounced light, so the former shine from a point.
  light.type = static_cast<LightType>(std::min<int>(Type, static_cast<int>(LightType::Point)));
  // The stored byte can exceed what the engine knows, so it is capped at the last mode instead of
  // being cast to a value outside the enum.
  light.shadows = static_cast<LightShadows>(std::min<int>(Shadow, static_cast<int>(LightShadows::Soft)));
  light.shadow_strength = ShadowStrength;
  light.color = Color;
  light.intensity = Intensity;
  light.culling_mask = LightCullMask;
  // Only the LightAnimation base is assigned, so the rest of LightOptimize keeps its state. The
  // component is added even if nothing is animated.
  static_cast<LightAnimation&>(site.object.GetOrAddComponent<LightOptimize>()) = Animation;
}

bool LightComponentSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&,
                                               SubSceneSerializer&) {
  const auto& light = static_cast<const Light&>(component);
  Type = static_cast<uint8_t>(light.type);
  Shadow = static_cast<uint8_t>(light.shadows);
  ShadowStrength = light.shadow_strength;
  Color = light.color.WithAlpha(1);  // Its alpha is not stored.
  Intensity = light.intensity;
  BounceIntensity = 1;
  LightCullMask = light.culling_mask;
  const Handle<LightOptimize> animation = light.Object().GetComponent<LightOptimize>();
  // Without the component the animation goes back to its defaults, so that no flags remain from a
  // light captured earlier.
  Animation = animation ? static_cast<const LightAnimation&>(*animation) : LightAnimation();
  return true;
}

std::vector<ComponentSerialzeAttribute> LightComponentSerializer::Registrations() {
  return {{&TypeOf<Light>(), {&TypeOf<LightOptimize>()}}};
}

void RigidbodyComponentSerializer::Transfer(BlobStream& stream) {
  stream.Version(0);
  stream(Constraints);
}

// Constraints are all that the record holds. Every other property of the body is left as
// GetOrAddComponent provides it.
void RigidbodyComponentSerializer::CreateComponent(const BuildSite& site) {
  site.object.GetOrAddComponent<RigidBody>().constraints = Constraints;
}

bool RigidbodyComponentSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&,
                                                   SubSceneSerializer&) {
  Constraints = static_cast<const RigidBody&>(component).constraints;
  return true;
}

std::vector<ComponentSerialzeAttribute> RigidbodyComponentSerializer::Registrations() {
  return {{&TypeOf<RigidBody>(), {}}};
}

}  // namespace qx
