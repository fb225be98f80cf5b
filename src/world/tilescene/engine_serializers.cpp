#include "world/tilescene/engine_serializers.h"

#include "core/game_layer.h"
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
#include "world/tilescene/sub_scene_serializer.h"

namespace qx {
namespace {

// `give` gets the asset if it can be had and the renderer is still there.
template <class T, class Give>
void LoadFor(Handle<MeshRenderer> renderer, int hash, Give give) {
  const std::string* path = SubSceneSerializer::GetGlobalAssetPathByHash(hash);
  if (!path) return;
  LoadWorldAsset<T>(*path, [=](const Ref<T>& asset) {
    if (renderer && asset) give(*renderer, asset);
  });
}

// A flag, and what follows it only if it is set.
template <class... Values>
void TransferIf(BlobStream& stream, bool& flag, Values&... values) {
  stream(flag);
  flag ? stream(values...) : void(((values = {}), ...));
}

}  // namespace

void MeshRenderComponentSerializer::Transfer(BlobStream& stream) {
  stream.Version(2);
  stream(MeshHash);
  stream.List<uint8_t>(MaterialsHash);
  stream(WaterRenderVisibleFlag, DisableShadow);
}

void MeshRenderComponentSerializer::CreateComponent(const BuildSite& site) {
  MeshRenderer& renderer = site.object.GetOrAddComponent<MeshRenderer>();
  if (DisableShadow) renderer.shadows = ShadowCasting::Off;
  if (WaterRenderVisibleFlag > 0) site.object.GetOrAddComponent<WaterRenderVisible>();
  LoadFor<Mesh>(renderer, MeshHash, [](MeshRenderer& to, const Ref<Mesh>& mesh) {
    to.mesh = mesh;
    // A group takes its size from its renderers, which had none when it was made.
    if (const auto group = to.Object().GetComponentInParent<LodGroup>()) group->RecalculateBounds();
  });
  if (!MaterialsHash.empty()) renderer.materials.resize(MaterialsHash.size());
  for (size_t i = 0; i < MaterialsHash.size(); ++i) {
    LoadFor<Material>(renderer, MaterialsHash[i], [i](MeshRenderer& to, const Ref<Material>& material) {
      if (i < to.materials.size()) to.materials[i] = material;
    });
  }
}

void ColliderComponentSerializer::Transfer(BlobStream& stream) {
  const int version = stream.Version(2);
  if (stream.IsReading()) std::tie(IsTrigger, Actived, Convex) = std::tuple(false, true, false);
  stream(Type, MeshHash, Center, Size, Radius, Height, Direction);
  if (version >= 1) stream(IsTrigger, Actived);
  if (version >= 2) stream(Convex);
}

void ColliderComponentSerializer::CreateComponent(const BuildSite& site) {
  if (MeshHash != 0) return LoadMeshCollider(site);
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
  if (!path) return;
  const int layer = site.object.Layer();
  const bool convex = Convex && layer != GameLayer::LAYER_ROAD && layer != GameLayer::LAYER_WATER;
  const auto attach = [object = Handle(&site.object), load = TileLoad(site.tile, site.counted), convex,
                       trigger = convex && IsTrigger, enabled = Actived](const Ref<Mesh>& mesh) {
    if (!load.Arrive() || !object || !mesh) return;
    auto& collider = object->GetOrAddComponent<MeshCollider>();
    collider.SetConvex(convex);
    collider.SetSharedMesh(mesh);
    collider.SetEnabled(enabled);
    collider.SetTrigger(trigger);
  };
  LoadWorldAsset<Mesh>(*path, [attach, convex](const Ref<Mesh>& mesh) {
    if (!mesh) return attach(mesh);
    ThreadPool::Run([=] { MeshCollider::Cook(mesh, convex); }, [=] { attach(mesh); });
  });
}

void LODGroupComponentSerializer::Transfer(BlobStream& stream) {
  stream.Version(0);
  stream.List<int32_t>(Levels, [&](LodInfo& level) { stream(level.Width, level.Height, level.ChildIndex); });
}

void LODGroupComponentSerializer::CreateComponent(const BuildSite& site) {
  std::vector<LodLevel> levels;
  for (const auto& [width, height, child] : Levels) {
    levels.push_back({height, width, {}});
    if (HasIndex(site.object.Children(), child))
      levels.back().renderers.push_back(site.object.Child(child).GetComponent<Renderer>());
  }
  site.object.GetOrAddComponent<LodGroup>().SetLevels(std::move(levels));
}

void LightComponentSerializer::Transfer(BlobStream& stream) {
  const int version = stream.Version(1);
  stream(Type, Shadow, ShadowStrength, Color.r, Color.g, Color.b, Intensity);
  version >= 1 ? stream(BounceIntensity) : void(BounceIntensity = 1);
  LightAnimation& a = Animation;
  stream(LightCullMask, a.EnableOptimize);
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
  light.shadows = static_cast<LightShadows>(std::min<int>(Shadow, static_cast<int>(LightShadows::Soft)));
  light.shadow_strength = ShadowStrength;
  light.color = Color;
  light.intensity = Intensity;
  light.culling_mask = LightCullMask;
  static_cast<LightAnimation&>(site.object.GetOrAddComponent<LightOptimize>()) = Animation;
}

void RigidbodyComponentSerializer::Transfer(BlobStream& stream) {
  stream.Version(0);
  stream(Constraints);
}

void RigidbodyComponentSerializer::CreateComponent(const BuildSite& site) {
  site.object.GetOrAddComponent<RigidBody>().constraints = Constraints;
}

}  // namespace qx
