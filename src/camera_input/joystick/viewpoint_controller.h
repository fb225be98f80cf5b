#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class UiRect;

// The stick that looks around without turning the character, on its touch area. Distances are the units of
// its parent's rectangle.
class ViewpointController : public Component {
 public:
  // Switches the stick, not the component.
  void SetEnabled(bool enabled);
  // Lets go of the finger, if one is held, and the view swings back.
  void Reset();

  void OnStart() override;
  void Update() override;
  void OnDisable() override { Reset(); }
  void OnFocus(bool focused) override;

  float JoystickRadius = 200;
  float MinEffectiveRadius = 0;
  float JoystickLerpSpeed = 25;
  Vector3 DefaultDir = kUp;
  float ViewpointSpeed = 30;  // Degrees at the radius. A finger beyond it turns the view further.
  Handle<SceneObject> BackgroundObj, CenterObj;
  bool ViewpointIsEnabled = true;
  bool BackgroundDefaultVisible = false, CenterBallDefaultVisible = true;

 private:
  void JoystickOnPressed(Handle<SceneObject> widget, int finger_id, Vector2 position);
  void OnJoystickPressUp(Handle<SceneObject>, int, Vector2) { Reset(); }
  void UpdateJoystickMove(const Vector2& offset);
  void JoystickOnMove(const Vector2& offset) const;
  void Show(bool background, bool ball) const;

  Handle<UiRect> SelfRectTransform;  // Its parent's; null outside a canvas.
  std::optional<int> CurrentFingerID;
  Vector2 DefaultTouchPos;
  Vector3 TargetLocalPosition;
};

}  // namespace qx
