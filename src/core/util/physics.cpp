/*
 * Casts rays through the physics engine, orders the hits, and finds the triangle and normal behind
 * a mesh hit. The ray functions reduce an optional hit to a bool and, where asked for, a point.
 * The layer tests look up one layer in a fixed set of mask bits.
 */
#include "engine/physics/physics.h"
#include "core/game_util.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

using L = GameLayer;

constexpr int kSceneLayers =
    L::Mask(L::LAYER_WATER, L::LAYER_TREEAIN, L::LAYER_TREE, L::LAYER_OBJECT, L::LAYER_ROAD, L::LAYER_PROPS,
            L::LAYER_BUNKER, L::LAYER_BUILDING, L::LAYER_BUILDING_FAR, L::LAYER_BUNKER_FAR);
constexpr int kActorLayers =
    L::Mask(L::LAYER_ACTOR, L::LAYER_PLAYER, L::LAYER_LOCALPLAYER, L::LAYER_ATTACK_DETECT, L::LAYER_Workbench,
            L::LAYER_LOCALPLAYER_ATTACK_DETECT);

// A layer outside 0 to 31 has no bit in the mask, so it is turned away before Mask is called.
bool Selects(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & L::Mask(layer)) != 0; }

bool PointOf(const std::optional<RaycastHit>& hit, Vector3& point) {
  // The point is overwritten on a miss too, so a caller cannot keep an older value in it.
  point = hit ? hit->point : kZero;
  return hit.has_value();
}

}  // namespace

std::array<RaycastHit, 12> GameUtil::s_arRayCastHitBuffer;
RaycastHit GameUtil::s_rHitInfo;

bool GameUtil::RayCast(const Camera& camera, const Vector2& screen_point, Vector3& point, int layers) {
  return PointOf(Physics::Raycast(camera.ScreenPointToRay(screen_point), kInfinity, layers), point);
}

bool GameUtil::RayCast(const Camera& camera, const Vector2& screen_point, int layers) {
  Vector3 point;
  return RayCast(camera, screen_point, point, layers);
}

bool GameUtil::RayCast(const Vector3& start, const Vector3& end, Vector3& point, int layers) {
  return PointOf(Physics::Linecast(start, end, layers), point);
}

bool GameUtil::RayCast(const Vector3& start, const Vector3& end, int layers) {
  return Physics::Linecast(start, end, layers).has_value();
}

void GameUtil::ClearCollideBuffer(std::span<Handle<Collider>> buffer) {
  std::ranges::fill(buffer, Handle<Collider>());
}

int GameUtil::CompareCollideResultByDistance(const RaycastHit& a, const RaycastHit& b) {
  // Hits without a collider go last: if only a lacks one, the result is 1 - 0 = 1. Two of them are
  // equal.
  if (!a.collider || !b.collider) return !a.collider - !b.collider;
  // Distances are compared rather than subtracted, since a difference below 1 would become 0 as an
  // int.
  if (a.distance != b.distance) return a.distance < b.distance ? -1 : 1;
  // At the same distance terrain goes behind other colliders.
  return (a.collider->Kind() == ColliderKind::Terrain) - (b.collider->Kind() == ColliderKind::Terrain);
}

bool GameUtil::GetTriangleVertsFromCollideHitResult(const RaycastHit& hit, Vector3& v0, Vector3& v1,
                                                    Vector3& v2) {
  // Cleared before the checks, so a failure leaves three zero corners.
  v0 = v1 = v2 = kZero;
  const auto collider = hit.collider.As<MeshCollider>();
  const Mesh* mesh = collider ? collider->SharedMesh().Get() : nullptr;
  // Testing the last of the three indices covers the other two: triangle 4 uses 12, 13 and 14, and
  // 14 is tested.
  if (!mesh || hit.triangle_index < 0 || !HasIndex(mesh->indices, 3 * hit.triangle_index + 2)) return false;
  const uint32_t* index = &mesh->indices[3 * hit.triangle_index];
  // The mesh holds its corners in local space, and the object's transform brings them into the
  // world.
  for (Vector3* corner : {&v0, &v1, &v2})
    *corner = collider->Object().TransformPoint(mesh->positions.at(*index++));
  return true;
}

Vector3 GameUtil::GetNormalFromCollideHitResultTrigInfo(const RaycastHit& hit) {
  Vector3 v0, v1, v2;
  // A zero vector means that no triangle was found, so callers must not take the result for a unit
  // vector unchecked.
  return GetTriangleVertsFromCollideHitResult(hit, v0, v1, v2) ? GetTriangleNormal(v0, v1, v2) : kZero;
}

bool GameUtil::IsSceneLayer(int layer) { return Selects(kSceneLayers, layer); }
bool GameUtil::IsActorLayer(int layer) { return Selects(kActorLayers, layer); }

}  // namespace qx
