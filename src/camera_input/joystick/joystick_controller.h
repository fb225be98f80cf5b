#pragma once

#include "camera_input/input/input_event_dispatcher.h"
#include "camera_input/joystick/active_fast_move_reason.h"
#include "engine/math/color.h"

namespace qx {

class UiImage;
class UiRect;

// A point of the power curve.
struct JoystickSection {
  float Ratio = 0, Power = 0;
};

// The angle grows counter-clockwise from up. Straight up is 360; 0 occurs only on locking and release.
using JoystickOnMoveEventHandler =
    Callback<void(Vector3 offset, float angle, float power, bool fast_move, ActiveFastMoveReason reason)>;
using JoystickLockStateOnChangeEventHandler = Callback<void(bool locked)>;

// The movement stick, on its background widget. It turns a finger on that widget, a drag that starts in the
// lower left of the screen, or W, A, S and D into move commands. Releasing on the lock control runs on.
class JoystickController : public Component, public IMoveFingerIdMutex, public IInputMoveEventReceiver {
 public:
  // Within (0, 360], counter-clockwise.
  static float GetAngle(Vector3 from, Vector3 to);

  void InitEffectPath(std::string lock_control_hint, std::string locked);
  void SetJoystickOnMoveEventHandler(JoystickOnMoveEventHandler handler) {
    JoystickOnMoveEvent = std::move(handler);
  }
  void SetJoystickOnChangeEventHandler(JoystickLockStateOnChangeEventHandler handler) {
    JoystickOnChangeEventHandler = std::move(handler);
  }

  bool JoystickLockState() const { return _JoystickLockState; }
  void SetJoystickLockState(bool locked);
  void LockJoystick(bool locked);
  void InvertLockState();
  void Reset();
  bool LockControlVisible() const;
  void SetLockControlVisible(bool visible);

  bool FingerIdIsEnter(int finger_id) override { return finger_id == CurrentFingerID; }
  InputEventUIObjectFilterType UIObjectFilterType() const override {
    return InputEventUIObjectFilterType::Joystick;
  }
  bool ConfirmIsReceiveThisMoveEvent(Vector3 pos, int finger_id) override;
  void OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin_pos, Vector3 current_pos,
                        Vector3 offset) override;

  void OnStart() override;
  void Update() override;
  void OnFocus(bool focused) override;
  void OnDestroy() override;

  // Distances are UI units, and angles are degrees from straight up.
  Handle<UiRect> ParentTransform;  // The group that jumps to the press.
  Handle<SceneObject> DirectionImageTransform, JoystickCenterBallImageTransform;
  float JoystickRadius = 200;
  std::vector<JoystickSection> Sections;  // Without any, the power is the deflection.
  float FastMoveAngle = 10, FastMoveRadius = 300;
  Handle<UiRect> LockControlTransform;
  float LockControlVisibleRadius = 210, LockAngle = 10;
  float LockControlOffset = 50;   // Beyond the stick's radius.
  float LockControlRadius = 114;  // A release this near to its centre locks.
  Handle<SceneObject> LockStateParent, JoystickBallLockStateObj;
  Handle<SceneObject> LockStateObj, TouchObj;  // Only the scripts use these.
  Color JoystickBackgroundActiveColor = kWhite, JoystickCenterBallActiveColor = kWhite;
  float JoystickLerpSpeed = 25;
  Vector3 DefaultDir = kUp;

 private:
  static constexpr int kNoFinger = -1;

  void JoystickOnPressed(Handle<SceneObject> widget, int finger_id, Vector2 position);
  void OnJoystickPressUp(Handle<SceneObject> widget, int finger_id, Vector2 position);
  void UpdateJoystick();
  void BeginSteering(const Vector2& screen_pos);
  void EndSteering(bool locked);
  void UpdateJoystickMove(const Vector3& offset);
  std::optional<float> PowerAt(float deflection) const;
  void JoystickOnMove(const Vector3& offset, float angle, float power);

  void UpdateFastMoveState(const Vector3& offset);
  void ResetFastMoveState();
  void UpdateLockJoystick(const Vector3& begin_ui_pos, const Vector3& ui_offset);
  bool LockControlIntersect(const Vector3& screen_pos) const;
  void ResetLockControl();

  void OnKey(Key key, KeyboardOnEventType type);
  void RefreshJoystickTargetWorldPostionByKeyboard();

  void UpdateJoystickToActiveState();
  void UpdateJoystickToNormalState();
  void UpdateJoystickDir();
  void UpdateJoystickCenterBallPosition();
  void UpdateLockState();
  void UpdateLockControlEffect();

  Vector3 ToOwnSpace(const Vector3& screen_pos) const;
  void ReturnGroup();

  Handle<UiRect> SelfRectTransform;  // Null outside a canvas.
  Handle<UiImage> SelfImage, CenterBallImage;
  Color JoystickBackgroundDefaultColor = kWhite, JoystickCenterBallDefaultColor = kWhite;
  std::optional<Vector2> parent_rest_position_;  // Anchored, so that it survives a change of the screen.

  int CurrentFingerID = kNoFinger;      // Held through a press on the widget.
  std::array<bool, 4> KeyboardState{};  // A, D, W, S.
  bool FastMoveState = false, _JoystickLockState = false;
  ActiveFastMoveReason CurrentActiveFastMoveReason = ActiveFastMoveReason::Joystick;
  float TargetAngle = 0;
  Vector3 TargetLocalPosition;  // Zero is the ball's place of rest.

  std::string JoystickTipsEffect1Path, JoystickTipsEffect2Path;
  bool PreviousFastMoveLockedEffectState = false, PreviousLockControlEffect = false;
  JoystickOnMoveEventHandler JoystickOnMoveEvent;
  JoystickLockStateOnChangeEventHandler JoystickOnChangeEventHandler;
};

}  // namespace qx
