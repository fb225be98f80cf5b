#pragma once

#include <optional>

#include "engine/math/curve.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class Canvas;
class UiRect;

// How a widget over the world shrinks with the local player's distance from its anchor.
class InteractiveEffectLifeBarScale : public Component {
 public:
  float MaxDistance = 10;           // Metres at which the curve's end is reached.
  std::optional<Curve> ScaleCurve;  // From the share of `MaxDistance` to a scale; none keeps scale 1.
  std::optional<Curve> RecycleDelayTimeCurve;  // The scripts' own.
};

// Projection, occlusion and distance scale of widgets that stand for something in the world.
class CustomComponentsTool {
 public:
  // Every layer but the terrain and the local player.
  static constexpr LayerMask kResistLayers = -262657;

  // Whether something other than that unit lies between the camera and the point.
  static bool CheckUnitToTargetPosResist(const Vector3& word_pos, Handle<Camera> main_camera,
                                         std::string_view unit_guid);
  // The same for a client-side world object, by its client object id.
  static bool CheckClientObjToTargetPosResist(const Vector3& word_pos, Handle<Camera> main_camera,
                                              uint64_t client_object_id);
  // The point on a canvas of that size, from its bottom left; far to the left when behind the camera.
  static Vector2 GetUIPosByWorldPos(Handle<Camera> main_camera, Handle<UiRect> canvas_rect_transform,
                                    const Vector3& world_pos);
  // The point within `root_rect_transform`, or zero if it cannot be had.
  static Vector2 GetUIPosByWorldPos(Handle<Canvas> canvas, Handle<Camera> main_camera,
                                    Handle<UiRect> root_rect_transform, const Vector3& world_pos);
  static float GetScaleValue(float value, Handle<InteractiveEffectLifeBarScale> scale_controller);

  // The last hit of the occlusion tests, whoever asked.
  static inline std::optional<RaycastHit> CurrentHitInfo;

 private:
  static std::optional<RaycastHit> CastToTarget(const Vector3& word_pos, Camera& camera);
};

}  // namespace qx
