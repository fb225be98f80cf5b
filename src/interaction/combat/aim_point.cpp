/*
 * Computes how far a ranged shot scatters on the screen and draws the crosshair to match. The
 * scripts' values go into static state, from which AimPointManager works out the screen positions
 * every frame; AimPointScatterStyle1 reads them and eases its lines towards the new spread. Being
 * static, this state is shared by all crosshairs and outlives each of them. OnStart must have
 * recorded the lines' rest positions before Update can move them.
 */
#include "interaction/combat/aim_point.h"

#include "camera_input/camera/camera_controller.h"
#include "camera_input/camera/tpp_camera.h"
#include "core/global_config.h"
#include "core/scene_object_helper.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"
#include "units/visual/unit_maps.h"

namespace qx {

QX_TYPE(AimPointManager, Component) {
  using T = AimPointManager;
  type.Field("EnabledAimPointParentObj", &T::EnabledAimPointParentObj);
  type.Field("DisabledAimPointParentObj", &T::DisabledAimPointParentObj);
}

QX_TYPE(AimPointScatterStyle1, Component) {
  using T = AimPointScatterStyle1;
  type.Field("AimPointLines", &T::AimPointLines).Field("AimPointDotObject", &T::AimPointDotObject);
  type.Field("AimPointDotObjectVisibleBindChargeState", &T::AimPointDotObjectVisibleBindChargeState);
  type.Field("AimPointCanvasGroup", &T::AimPointCanvasGroup);
}

namespace {

// Moving spreads the shot more or less than standing.
float MoveCoefficient(const LocalCharactor& player) {
  using enum UnitStateDefine::MoveBehaviorType;
  switch (player.GetMoveBehaviorType()) {
    case SquatIdle:
      return GlobalConfig::SquatIdleScatterCoefficient;
    case StandWalk:
      return GlobalConfig::StandWalkScatterCoefficient;
    case StandQuickRun:
      return GlobalConfig::StandQuickRunScatterCoefficient;
    case SquatWalk:
      return GlobalConfig::SquatWalkScatterCoefficient;
    case Jump:
      return GlobalConfig::JumpScatterCoefficient;
    // A behaviour that is not listed counts as 1.
    default:
      return 1;
  }
}

}  // namespace

void AimPointManager::UpdateAimPointScatterParameter(float scatterAngle, float scaleFactor,
                                                     float chargePercentage, bool charing) {
  PreviousScatterAngle = scatterAngle;
  ScatterScaleFactor = scaleFactor;
  ChargePercentage = chargePercentage;
  Charging = charing;
  // Recomputed at once, so a reader in the same frame does not get positions that belong to the
  // old angle.
  UpdateScatterScreenPosition(scatterAngle);
}

void AimPointManager::UpdateScatterScreenPosition(float scatterAngle) {
  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  if (!player) return;
  const float coefficient = MoveCoefficient(*player);
  const TPPCamera* camera = CameraController::Instance().GetCameraProcessor<TPPCamera>();
  if (!camera) return;
  CurrentScatterScreenPos = camera->UpdateScatterScreenPosition(scatterAngle, coefficient);
}

// Other players may be aimed at only with the PvP flag on; anything else always.
bool AimPointManager::IsAimAllowed() {
  const Handle<Collider> target = CameraController::GetAimPointTarget();
  // No target, or a collider that belongs to no unit, leaves this null; the cast below then fails
  // and aiming is allowed.
  const UnitBase* unit = target ? UnitColliderMap::Instance().GetUnitByCollder(target) : nullptr;
  if (!dynamic_cast<const Charactor*>(unit)) return true;
  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  // The flag is the local player's own, not the target's. Without a local player, aiming at a
  // character is refused.
  return player && player->IsEnabeldPVP();
}

void AimPointManager::Update() {
  // The angle may be unchanged, but the camera and the player's way of moving can differ from the
  // last frame.
  UpdateScatterScreenPosition(PreviousScatterAngle);
  const bool allowed = IsAimAllowed();
  SceneObjectHelper::SetSceneObjectActive(EnabledAimPointParentObj, allowed);
  SceneObjectHelper::SetSceneObjectActive(DisabledAimPointParentObj, !allowed);
}

Vector3 AimPointScatterStyle1::ScreenPointToLocalPoint(const UiRect& rectTransform,
                                                       const Vector2& screenPos) {
  const Vector2 local = rectTransform.ScreenToLocal(screenPos);
  return IsFinite(local) ? Vector3(local, 0) : kZero;
}

void AimPointScatterStyle1::OnStart() {
  CurrentCanvas = Object().GetComponentInParent<Canvas>();
  CurrentRectTransform = Object().GetComponent<UiRect>();
  // Cleared first, so that a repeated start does not append a second set. An empty line still gets
  // an entry, which keeps both lists matched by index.
  AimPointDefaultPosList.clear();
  for (const Handle<SceneObject>& line : AimPointLines)
    AimPointDefaultPosList.push_back(line ? line->LocalPosition() : kZero);
}

void AimPointScatterStyle1::Update() {
  // The sizes differ until OnStart has run, or after lines were added or removed; indexing the
  // rest positions would then be out of range.
  if (AimPointLines.size() != AimPointDefaultPosList.size() || AimPointLines.empty()) return;
  const Vector4 screen = AimPointManager::GetScatterScreenPos();
  const float scale = AimPointManager::GetScatterScaleFactor();
  const float charge = AimPointManager::GetChargePercentage();

  // Fully faded from a third of the charge on.
  if (AimPointCanvasGroup) AimPointCanvasGroup->alpha = Clamp01(1 - 3 * charge);
  // Measured between two points in the rectangle's own plane, not in pixels, so that it can be
  // added to the lines' local positions. Without a rectangle it stays 0 and the lines return to
  // rest.
  float spread = 0;
  if (CurrentRectTransform) {
    spread = Distance(ScreenPointToLocalPoint(*CurrentRectTransform, {screen.x, screen.y}),
                      ScreenPointToLocalPoint(*CurrentRectTransform, {screen.z, screen.w}));
  }
  // The share of the remaining way covered in this frame: about 0.08 at 60 frames a second. From
  // 0.2 seconds on it is held at 1, so that a long frame cannot carry the lines past their target.
  const float ease = std::min(5 * Time::Delta(), 1.0f);
  for (size_t i = 0; i < AimPointLines.size(); ++i) {
    const Handle<SceneObject>& line = AimPointLines[i];
    if (!line) continue;
    const Vector3& rest = AimPointDefaultPosList[i];
    // Each line moves outwards along its own rest direction. With rest (0, 10, 0), scale 0.5 and
    // spread 30, the target is (0, 25, 0).
    line->SetLocalPosition(Lerp(line->LocalPosition(), rest + Normalized(rest) * (scale * spread), ease));
  }
  SceneObjectHelper::SetSceneObjectActive(
      AimPointDotObject, AimPointDotObjectVisibleBindChargeState ? AimPointManager::IsCharing() : true);
}

}  // namespace qx
