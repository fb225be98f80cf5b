/*
 * Drives two displays around the local player: a world sign that turns to the camera and scales
 * and labels itself by distance, and a heading pointer with a countdown to a line of constant z.
 * Each looks the player up while it has no handle to him and skips the frame if there is none.
 * BindNavigation must come before SetTargetPosValue, because it clears the target, text and group
 * without which the countdown does not run.
 */
#include "map/signs/arena_scene_signs.h"

#include <cmath>

#include "camera_input/camera/camera_misc.h"
#include "core/game_util.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "ui/world/custom_components_tool.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"

namespace qx {

QX_TYPE(ArenaScene3DUISignComponent, Component) {
  type.Field("MaxShowDis", &ArenaScene3DUISignComponent::MaxShowDis);
}
QX_TYPE(ArenaSceneNavigationComponent, Component) {
  type.Field("LerpSpeed", &ArenaSceneNavigationComponent::LerpSpeed);
  type.Field("CanvasGroupLerpSpeed", &ArenaSceneNavigationComponent::CanvasGroupLerpSpeed);
}

// The world sign

void ArenaScene3DUISignComponent::SetOnMaxShowDicCallBack(Callback<void()> action, Handle<UiText> text,
                                                          float maxShowDis) {
  if (!CurrentMainCamera) CurrentMainCamera = CameraMisc::GetCachedCamera();
  OnMaxShowDisCallBack = std::move(action);
  CurrentBindDisText = text;
  MaxShowDis = maxShowDis;
  SetEnabled(true);
}

void ArenaScene3DUISignComponent::LateUpdate() {
  if (!CacheLocalPlayerUnit) CacheLocalPlayerUnit = UnitManager::Instance().GetLocalPlayer();
  if (!CacheLocalPlayerUnit || !CurrentMainCamera) return;
  if (!ScaleController) ScaleController = Object().GetComponent<InteractiveEffectLifeBarScale>();
  SceneObject& sign = Object();
  const Vector3 camera = CurrentMainCamera->Object().Position();
  sign.LookAt(camera);
  const float d = Distance(sign.Position(), CacheLocalPlayerUnit->ClientPosition());
  sign.SetLocalScale(Vector3(CustomComponentsTool::GetScaleValue(d, ScaleController)));
  if (CurrentBindDisText) CurrentBindDisText->text = NoGCStringCompassText.ToString(FloorToInt(d));
  // The limit itself is still in range: with MaxShowDis 10, a distance of 10.0 keeps the sign,
  // while 10.4 writes 10 and then switches it off.
  if (d <= MaxShowDis) return;
  if (OnMaxShowDisCallBack) OnMaxShowDisCallBack();
  SetEnabled(false);
}

void ArenaScene3DUISignComponent::OnDisable() {
  if (OnMaxShowDisCallBack) OnMaxShowDisCallBack();
}

// The heading pointer

void ArenaSceneNavigationComponent::BindNavigation(NavigationEnum navigationType, float lerpSpeed) {
  CurrentNavigationType = navigationType;
  LerpSpeed = lerpSpeed;
  TargetPosValue = -1;
  CacheDistance = -1;
  TargetText = nullptr;
  TargetCanvasGroup = nullptr;
}

void ArenaSceneNavigationComponent::SetTargetPosValue(float targetPosValue, Handle<UiText> targetText,
                                                      Handle<UiGroup> targetCanvasGroup,
                                                      Callback<void(int)> callBack) {
  TargetPosValue = targetPosValue;
  TargetText = targetText;
  TargetCanvasGroup = targetCanvasGroup;
  IsArriveCallBack = std::move(callBack);
  // A displayed count is never negative, so -1 forces the first text to be written.
  CacheDistance = -1;
  // 0 is neither of the two states, so the first countdown step reports where the player stands,
  // even if he is still before the line.
  CurrentIsArrived = 0;
}

void ArenaSceneNavigationComponent::Update() {
  if (CurrentNavigationType == NavigationEnum::None) return;
  if (!LocalPlayer) LocalPlayer = UnitManager::Instance().GetLocalPlayer();
  if (!LocalPlayer) return;
  const float a = GameUtil::GetVectorAngle(LocalPlayer->FaceYawV(), false);
  CurrentAngle = {0, 0, a};
  SceneObject& pointer = Object();
  // Each frame covers a share of the remaining turn: speed 10 at 0.02 s gives 0.2, and from 0.1 s
  // the clamp completes the turn instead of overshooting.
  if (LerpSpeed > 0) {
    pointer.SetLocalRotation(
        Lerp(pointer.LocalRotation(), AngleAxis(a, kForward), Clamp01(LerpSpeed * Time::Delta())));
  } else {
    pointer.SetLocalEulerAngles(CurrentAngle);
  }
  CountDown();
}

// Relies on Update having checked LocalPlayer, which is used here without a test.
void ArenaSceneNavigationComponent::CountDown() {
  if (TargetPosValue <= 0 || !TargetText || !TargetCanvasGroup) return;
  // Rounding up keeps the count at 0 for the first metre beyond the line: with the line at 100, z
  // = 97.3 gives 3, 100.4 gives 0, and 101 gives -1, the first value taken as past it.
  const int n = CeilToInt(TargetPosValue - LocalPlayer->Position().z);
  const float step = Clamp01(CanvasGroupLerpSpeed * Time::Delta());
  int state = -1;
  if (n < 0) {
    TargetCanvasGroup->alpha = Lerp(TargetCanvasGroup->alpha, 0.0f, step);
    state = 1;
  } else {
    TargetCanvasGroup->alpha = Lerp(TargetCanvasGroup->alpha, 1.0f, step);
    if (n != CacheDistance) {
      TargetText->text = CurrentNoGCString.ToString(n);
      CacheDistance = n;
    }
  }
  // Reports changes, not frames; a player who walks back over the line causes a new report of -1.
  if (state == CurrentIsArrived) return;
  CurrentIsArrived = state;
  if (IsArriveCallBack) IsArriveCallBack(state);
}

}  // namespace qx
