/*
 * Turns a finger's drag over the touch area into two offset angles for the arena camera. A press
 * stores the finger and where it touched, Update measures the offset from there, and
 * UpdateJoystickMove sets the knob's target and sends the angles. Release, loss of focus and
 * disabling meet in Reset, which sends zero angles. The knob itself moves in Update, gliding
 * towards TargetLocalPosition.
 */
#include "camera_input/joystick/viewpoint_controller.h"

#include "camera_input/camera/camera_controller.h"
#include "camera_input/input/screen_input_processors.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "ui/widget_event_listener.h"

namespace qx {

QX_TYPE(ViewpointController, Component) {
  type.Field("JoystickRadius", &ViewpointController::JoystickRadius);
  type.Field("MinEffectiveRadius", &ViewpointController::MinEffectiveRadius);
  type.Field("JoystickLerpSpeed", &ViewpointController::JoystickLerpSpeed);
  type.Field("DefaultDir", &ViewpointController::DefaultDir);
  type.Field("ViewpointSpeed", &ViewpointController::ViewpointSpeed);
  type.Field("BackgroundObj", &ViewpointController::BackgroundObj);
  type.Field("CenterObj", &ViewpointController::CenterObj);
  type.Field("ViewpointIsEnabled", &ViewpointController::ViewpointIsEnabled);
  type.Field("BackgroundDefaultVisible", &ViewpointController::BackgroundDefaultVisible);
  type.Field("CenterBallDefaultVisible", &ViewpointController::CenterBallDefaultVisible);
}

void ViewpointController::OnStart() {
  if (Object().GetComponentInParent<Canvas>() && Object().Parent())
    SelfRectTransform = Object().Parent()->GetComponent<UiRect>();
  WidgetEventListener& listener = *WidgetEventListener::Get(Object(), true);
  listener.onDown.Add({this, &ViewpointController::JoystickOnPressed});
  listener.onUp.Add({this, &ViewpointController::OnJoystickPressUp});
  Show(BackgroundDefaultVisible, CenterBallDefaultVisible);
}

void ViewpointController::SetEnabled(bool enabled) {
  ViewpointIsEnabled = enabled;
  // Update returns at once while the stick is off, so a held finger has to be let go here.
  if (!enabled) Reset();
}

void ViewpointController::OnFocus(bool focused) {
  if (!focused) Reset();
}

void ViewpointController::Reset() {
  // Clears the finger and tests it in one step. A second Reset, as from OnDisable after lost
  // focus, returns here and leaves the camera's angles alone.
  if (!std::exchange(CurrentFingerID, std::nullopt)) return;
  TargetLocalPosition = kZero;
  Show(BackgroundDefaultVisible, CenterBallDefaultVisible);
  JoystickOnMove(Vector2(0));
}

void ViewpointController::JoystickOnPressed(Handle<SceneObject>, int finger_id, Vector2 position) {
  CurrentFingerID = finger_id;
  // Offsets count from the touched spot and not from the knob's centre, so the press alone does
  // not turn the view.
  if (SelfRectTransform) DefaultTouchPos = SelfRectTransform->ScreenToLocal(position);
  if (ViewpointIsEnabled) Show(true, true);
}

void ViewpointController::Update() {
  if (!ViewpointIsEnabled) return;
  if (SelfRectTransform && CurrentFingerID) {
    const Vector2 finger(PositionOfFinger(*CurrentFingerID).value_or(kZero));
    UpdateJoystickMove(SelfRectTransform->ScreenToLocal(finger) - DefaultTouchPos);
  }
  if (CenterObj)
    CenterObj->SetLocalPosition(
        Lerp(CenterObj->LocalPosition(), TargetLocalPosition, Time::Delta() * JoystickLerpSpeed));
}

void ViewpointController::UpdateJoystickMove(const Vector2& offset) {
  TargetLocalPosition = Vector3(ClampLength(offset, JoystickRadius), 0);
  // Uses the unclamped length. With the default radii 200 and 0, a finger 300 to the right gives
  // 1.5, hence 45 degrees, while the knob stops at 200. Equal radii send nothing, which avoids a
  // division by zero.
  const float beyond = Length(offset) - MinEffectiveRadius, span = JoystickRadius - MinEffectiveRadius;
  if (beyond > 0 && span != 0) JoystickOnMove(Normalized(offset) * beyond / span);
}

void ViewpointController::JoystickOnMove(const Vector2& offset) const {
  CameraController::SetArenaCameraParameter(TPPCameraParameterType::HorizontalOffsetAngle,
                                            offset.x * ViewpointSpeed);
  CameraController::SetArenaCameraParameter(TPPCameraParameterType::VerticalOffsetAngle,
                                            offset.y * ViewpointSpeed);
}

void ViewpointController::Show(bool background, bool ball) const {
  if (BackgroundObj) BackgroundObj->SetActive(background);
  if (CenterObj) CenterObj->SetActive(ball);
}

}  // namespace qx
