#include "core/engine_helper.h"

#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

using L = GameLayer;

constexpr float kTerrainReach = 500, kSkyHeight = 1000, kSkyRayLength = 10000;
constexpr size_t kMostWaterHits = 32;
constexpr int kWater = L::Mask(L::LAYER_WATER);
constexpr int kSolids = L::Mask(L::LAYER_WATER, L::LAYER_TREEAIN, L::LAYER_BUNKER, L::LAYER_BUILDING,
                                L::LAYER_BUILDING_FAR, L::LAYER_BUNKER_FAR);

Ray FromAbove(const Vector3& position, float height) { return {position + kUp * height, kDown}; }

// Its class is the "temp_add" mark, so the water object keeps its own tag.
struct TemporaryMeshCollider : MeshCollider {};

}  // namespace

QX_TYPE(TemporaryMeshCollider, MeshCollider) {}

bool EngineHelper::SampleTerrainRaycastheightAndNormal(const Vector3& position, Vector3& point,
                                                       Vector3& normal, int layers) {
  const auto hit = Physics::Raycast(FromAbove(position, kTerrainReach), 2 * kTerrainReach, layers);
  if (!hit) return false;
  point = hit->point;
  normal = hit->normal;
  return true;
}

bool EngineHelper::SampleTerrainRaycastheight(const Vector3& position, Vector3& point, int layers) {
  Vector3 normal;
  return SampleTerrainRaycastheightAndNormal(position, point, normal, layers);
}

float EngineHelper::SampleTerrainRaycastheight(const Vector3& position, int layers) {
  Vector3 point;
  return SampleTerrainRaycastheight(position, point, layers) ? point.y : 0;
}

Vector3 EngineHelper::GetSolidPos(const Vector3& position, float& terrain_height, int& layer,
                                  std::string& name) {
  name.clear();
  const auto hit = Physics::Raycast(FromAbove(position, kSkyHeight), kSkyRayLength, kSolids);
  if (!hit) return position;
  const Vector3 solid{position.x, hit->point.y, position.z};
  layer = hit->collider->Object().Layer();
  name = hit->collider->Object().Name();
  terrain_height =
      layer == L::LAYER_TREEAIN ? solid.y : SampleTerrainRaycastheight(solid, L::Mask(L::LAYER_TREEAIN));
  return solid;
}

bool EngineHelper::CheckIsWater(const Vector3& position) {
  Colliders disabled, temporary;
  EnableWaterTempMeshCollider(position, disabled, temporary);
  Physics::SyncTransforms();
  const bool is_water = Physics::Raycast(FromAbove(position, kSkyHeight), kSkyRayLength, kWater).has_value();
  DisableWaterrTempMeshCollider(disabled, temporary);
  return is_water;
}

void EngineHelper::EnableWaterTempMeshCollider(const Vector3& position, Colliders& disabled,
                                               Colliders& temporary) {
  std::array<RaycastHit, kMostWaterHits> hits;
  const int count = Physics::RaycastAll(FromAbove(position, kSkyHeight), hits, kSkyRayLength, kWater);
  for (const RaycastHit& hit : std::span(hits).first(count)) {
    SceneObject& water = hit.collider->Object();
    auto exact = water.GetComponent<TemporaryMeshCollider>();
    for (const Handle<Collider>& collider : water.GetComponents<Collider>()) {
      if (collider.Get() == exact.Get() || !collider->IsEnabled()) continue;
      collider->SetEnabled(false);
      disabled.push_back(collider);
    }
    if (const auto surface = water.GetComponent<MeshRenderer>(); surface && !exact) {
      exact = water.AddComponent<TemporaryMeshCollider>();
      exact->SetSharedMesh(surface->mesh);
    }
    if (exact) temporary.emplace_back(exact);
  }
}

void EngineHelper::DisableWaterrTempMeshCollider(const Colliders& disabled, const Colliders& temporary) {
  for (const Handle<Collider>& collider : disabled) {
    if (collider) collider->SetEnabled(true);
  }
  for (const Handle<Collider>& collider : temporary) {
    if (collider) collider->DestroyNow();
  }
}

}  // namespace qx
