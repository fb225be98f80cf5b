#pragma once

#include "core/util/no_gc_string.h"
#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class InteractiveEffectLifeBarScale;
class UiGroup;
class UiText;
class UnitBase;

// A sign in the world that faces the camera, keeps a readable size by its distance, shows how far the local
// player is, and switches itself off, with a report, once he is farther than its range.
class ArenaScene3DUISignComponent : public Component {
 public:
  void SetOnMaxShowDicCallBack(Callback<void()> action, Handle<UiText> text, float maxShowDis);

  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override { OnMaxShowDisCallBack = nullptr; }

  NoGCString NoGCStringCompassText;
  Callback<void()> OnMaxShowDisCallBack;
  float MaxShowDis = 10;
  Handle<UiText> CurrentBindDisText;
  Handle<Camera> CurrentMainCamera;
  Handle<UnitBase> CacheLocalPlayerUnit;
  Handle<InteractiveEffectLifeBarScale> ScaleController;
};

// A pointer on the HUD that turns with the local player's facing, with a countdown of the metres left to a
// line of constant z, which fades out and reports once he has crossed it.
class ArenaSceneNavigationComponent : public Component {
 public:
  enum class NavigationEnum { None, NavigationNorth, NavigationSouth, NavigationEast, NavigationWest };

  void BindNavigation(NavigationEnum navigationType, float lerpSpeed);
  void SetTargetPosValue(float targetPosValue, Handle<UiText> targetText, Handle<UiGroup> targetCanvasGroup,
                         Callback<void(int)> callBack);

  void Update() override;
  void OnDestroy() override { IsArriveCallBack = nullptr; }

  NavigationEnum CurrentNavigationType = NavigationEnum::None;
  float TargetPosValue = -1;  // The line's z in server coordinates; no countdown unless above 0.
  int CacheDistance = -1;
  Handle<UiText> TargetText;
  Handle<UiGroup> TargetCanvasGroup;
  NoGCString CurrentNoGCString;
  float LerpSpeed = 10;  // 0 or less turns it at once.
  float CanvasGroupLerpSpeed = 5;
  Handle<UnitBase> LocalPlayer;
  Vector3 CurrentAngle;
  Callback<void(int)> IsArriveCallBack;  // -1 before the line, 1 past it.
  int CurrentIsArrived = 0;

 private:
  void CountDown();
};

}  // namespace qx
