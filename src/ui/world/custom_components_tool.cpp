/*
 * Turns world points into canvas positions, tells whether something blocks the view of them, and
 * turns a distance into a scale. Both occlusion tests share CastToTarget, which also leaves its
 * result in the static CurrentHitInfo, and then differ in how they recognise the target in what
 * was hit. A missing camera, rectangle or curve gives a neutral answer instead of an error: not
 * blocked, zero, or scale 1.
 */
#include "ui/world/custom_components_tool.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "render/instances/asset_instance_info.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "units/visual/unit_maps.h"

namespace qx {

QX_TYPE(InteractiveEffectLifeBarScale, Component) {
  type.Field("MaxDistance", &InteractiveEffectLifeBarScale::MaxDistance)
      .Field("ScaleCurve", &InteractiveEffectLifeBarScale::ScaleCurve)
      .Field("RecycleDelayTimeCurve", &InteractiveEffectLifeBarScale::RecycleDelayTimeCurve);
}

namespace {

Handle<AssetInstanceInfo> InstanceOf(const RaycastHit& hit) {
  if (!hit.collider) return {};
  return AssetInstanceInfo::GetAssetInstanceInfo(hit.collider->Object());
}

}  // namespace

// The ray is as long as the distance to the point, so things behind the target do not count. A
// miss overwrites CurrentHitInfo too, with an empty value.
std::optional<RaycastHit> CustomComponentsTool::CastToTarget(const Vector3& word_pos, Camera& camera) {
  const Vector3 from = camera.Object().Position();
  CurrentHitInfo = Physics::Raycast(Ray(from, word_pos - from), Distance(from, word_pos), kResistLayers);
  return CurrentHitInfo;
}

bool CustomComponentsTool::CheckUnitToTargetPosResist(const Vector3& word_pos, Handle<Camera> main_camera,
                                                      std::string_view unit_guid) {
  if (!main_camera) return false;
  const std::optional<RaycastHit> hit = CastToTarget(word_pos, *main_camera);
  if (!hit) return false;
  // An asset instance is matched through the unit registered for its client object id, and an
  // instance that belongs to no unit blocks the view. Other colliders are looked up in the
  // collider map below.
  if (const Handle<AssetInstanceInfo> instance = InstanceOf(*hit)) {
    const std::string guid =
        UnitManager::Instance().GetUnitGuidByClientObjectId(static_cast<uint64_t>(instance->Id));
    return guid.empty() || guid != unit_guid;
  }
  const UnitBase* unit = UnitColliderMap::Instance().GetUnitByCollder(hit->collider);
  return !unit || unit->Guid() != unit_guid;
}

bool CustomComponentsTool::CheckClientObjToTargetPosResist(const Vector3& word_pos,
                                                           Handle<Camera> main_camera,
                                                           uint64_t client_object_id) {
  if (!main_camera) return false;
  const std::optional<RaycastHit> hit = CastToTarget(word_pos, *main_camera);
  if (!hit) return false;
  const Handle<AssetInstanceInfo> instance = InstanceOf(*hit);
  // A hit that has no asset instance cannot be the object itself, so it counts as blocking.
  return !instance || static_cast<uint64_t>(instance->Id) != client_object_id;
}

// On a canvas of 1920 by 1080, a viewport point of (0.5, 0.25) becomes (960, 270).
Vector2 CustomComponentsTool::GetUIPosByWorldPos(Handle<Camera> main_camera,
                                                 Handle<UiRect> canvas_rect_transform,
                                                 const Vector3& world_pos) {
  if (!main_camera || !canvas_rect_transform) return {};
  const Vector3 viewport = main_camera->WorldToViewportPoint(world_pos);
  const Vector2 size = canvas_rect_transform->Size();
  // Behind the camera the projection mirrors, so such a point is sent far off the screen.
  return {viewport.z < 0 ? -10000.0f : viewport.x * size.x, viewport.y * size.y};
}

Vector2 CustomComponentsTool::GetUIPosByWorldPos(Handle<Canvas> canvas, Handle<Camera> main_camera,
                                                 Handle<UiRect> root_rect_transform,
                                                 const Vector3& world_pos) {
  if (!main_camera || !root_rect_transform) return {};
  const Vector3 screen = main_camera->WorldToScreenPoint(world_pos);
  // The rectangle knows its own canvas's camera, overlay or not.
  (void)canvas;
  const Vector2 local = root_rect_transform->ScreenToLocal(Vector2(screen));
  // Zero also stands for a missing camera or rectangle, so a caller cannot tell a failure from a
  // real (0, 0).
  return std::isfinite(local.x) && std::isfinite(local.y) ? local : Vector2();
}

float CustomComponentsTool::GetScaleValue(float value,
                                          Handle<InteractiveEffectLifeBarScale> scale_controller) {
  if (!scale_controller || !scale_controller->ScaleCurve) return 1;
  const float most = scale_controller->MaxDistance;
  // With MaxDistance 10, a distance of 4 reads the curve at 0.4 and one of 25 reads it at 1. A
  // MaxDistance of 0 or less goes straight to the curve's end, which avoids the division.
  const float share = most > 0 ? Clamp01(std::min(value, most) / most) : 1;
  return scale_controller->ScaleCurve->Evaluate(share);
}

}  // namespace qx
