/*
 * Steers by a finger on the widget, a drag on the screen or four keys, and sends each result
 * through JoystickOnMove. The widget's finger is polled in Update, while drags and keys arrive as
 * events from the dispatcher. They share the target position, the lock and the fast-move flag;
 * Update then eases the ball and the arrow towards their targets and switches the effects. Both
 * finger paths start in BeginSteering and finish in EndSteering, which either locks the stick or
 * sends a stop.
 */
#include "camera_input/joystick/joystick_controller.h"

#include "audio_fx/particle_player.h"
#include "camera_input/input/screen_input_processors.h"
#include "core/util/float_compare.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/reflection/declare.h"
#include "ui/arena_ui_config.h"
#include "ui/widget_event_listener.h"

namespace qx {

QX_TYPE(JoystickSection) {
  type.Field("Ratio", &JoystickSection::Ratio).Field("Power", &JoystickSection::Power);
}

// Lists the settings only; the finger, the keys and the lock are run-time state and stay out.
QX_TYPE(JoystickController, Component, IInputMoveEventReceiver) {
  type.Field("ParentTransform", &JoystickController::ParentTransform);
  type.Field("DirectionImageTransform", &JoystickController::DirectionImageTransform);
  type.Field("JoystickCenterBallImageTransform", &JoystickController::JoystickCenterBallImageTransform);
  type.Field("JoystickRadius", &JoystickController::JoystickRadius);
  type.Field("Sections", &JoystickController::Sections);
  type.Field("FastMoveAngle", &JoystickController::FastMoveAngle);
  type.Field("FastMoveRadius", &JoystickController::FastMoveRadius);
  type.Field("LockControlTransform", &JoystickController::LockControlTransform);
  type.Field("LockControlVisibleRadius", &JoystickController::LockControlVisibleRadius);
  type.Field("LockAngle", &JoystickController::LockAngle);
  type.Field("LockControlOffset", &JoystickController::LockControlOffset);
  type.Field("LockControlRadius", &JoystickController::LockControlRadius);
  type.Field("LockStateParent", &JoystickController::LockStateParent);
  type.Field("JoystickBallLockStateObj", &JoystickController::JoystickBallLockStateObj);
  type.Field("LockStateObj", &JoystickController::LockStateObj);
  type.Field("TouchObj", &JoystickController::TouchObj);
  type.Field("JoystickBackgroundActiveColor", &JoystickController::JoystickBackgroundActiveColor);
  type.Field("JoystickCenterBallActiveColor", &JoystickController::JoystickCenterBallActiveColor);
  type.Field("JoystickLerpSpeed", &JoystickController::JoystickLerpSpeed);
  type.Field("DefaultDir", &JoystickController::DefaultDir);
}

namespace {

// The order must match KeyboardState and the binding in
// RefreshJoystickTargetWorldPostionByKeyboard, because OnKey uses a key's index here as its index
// there: W is 2 in both.
constexpr Key kKeys[] = {Key::A, Key::D, Key::W, Key::S};

// Tests for a cone around straight up, with both limits included. With 10 degrees and a length of
// 300, (40, 300) passes at about 7.6 degrees, and (60, 300) fails at about 11.3.
bool ReachesUp(const Vector3& offset, float max_angle, float min_length) {
  const Vector2 flat(offset);
  return Angle(Vector2(0, 1), flat) <= max_angle && Length(flat) >= min_length;
}

// An empty name means that no effect is set. Stopping goes by name alone, so `attach_to` may be
// null when `show` is false.
void SetEffectState(bool show, const std::string& name, Handle<SceneObject> attach_to) {
  if (name.empty()) return;
  if (!show) return ParticlePlayer::Stop(name);
  const auto effect = std::make_shared<ParticleProcessorParameter>(ParticleType::UIParticle);
  effect->FillByAttachObj(name, -1, attach_to, kZero);
  ParticlePlayer::Play(effect);
}

}  // namespace

// Angle gives no direction, so the sign of the cross product picks the side. From up, left gives
// 90 and right gives 360 - 90 = 270; a product of zero takes the second branch, which makes
// straight up 360.
float JoystickController::GetAngle(Vector3 from, Vector3 to) {
  const float angle = Angle(from, to);
  return Cross(from, to).z > 0 ? angle : 360 - angle;
}

void JoystickController::InitEffectPath(std::string lock_control_hint, std::string locked) {
  JoystickTipsEffect1Path = std::move(lock_control_hint);
  JoystickTipsEffect2Path = std::move(locked);
}

void JoystickController::OnStart() {
  if (Object().GetComponentInParent<Canvas>()) SelfRectTransform = Object().GetComponent<UiRect>();
  SelfImage = Object().GetComponent<UiImage>();
  if (JoystickCenterBallImageTransform)
    CenterBallImage = JoystickCenterBallImageTransform->GetComponent<UiImage>();
  // The colours and the group's position have to be read before EndSteering, which writes them
  // back through LockJoystick.
  if (SelfImage) JoystickBackgroundDefaultColor = SelfImage->color;
  if (CenterBallImage) JoystickCenterBallDefaultColor = CenterBallImage->color;
  if (ParentTransform) parent_rest_position_ = ParentTransform->AnchoredPosition();
  EndSteering(false);

  WidgetEventListener& listener = *WidgetEventListener::Get(Object(), true);
  listener.onDown.Add({this, &JoystickController::JoystickOnPressed});
  listener.onUp.Add({this, &JoystickController::OnJoystickPressUp});
  // Hides the finger held on the widget from the move receivers, this one included, so that one
  // finger doesn't steer through both paths.
  InputEventDispatcher::RegisteMoveEventFingerIdMutext(this);
  for (const Key key : {Key::A, Key::D, Key::S, Key::W})
    InputEventDispatcher::RegisteKeyboardEventHandler(key, {this, &JoystickController::OnKey});
  InputEventDispatcher::RegisteInputMoveEventHandler(this);
}

void JoystickController::OnDestroy() {
  InputEventDispatcher::UnregisteMoveEventFingerIdMutext(this);
  for (const Key key : kKeys)
    InputEventDispatcher::UnregisteKeyboardEventHandler(key, {this, &JoystickController::OnKey});
  InputEventDispatcher::UnregisteInputMoveEventHandler(this);
}

// The finger comes first, so that the arrow and the ball move towards this frame's targets and the
// effects see this frame's lock control.
void JoystickController::Update() {
  UpdateJoystick();
  UpdateJoystickDir();
  UpdateJoystickCenterBallPosition();
  UpdateLockState();
  UpdateLockControlEffect();
}

// A press on the widget

void JoystickController::JoystickOnPressed(Handle<SceneObject>, int finger_id, Vector2 position) {
  // The finger is followed only if there is an arrow or a ball to move. Without either, the press
  // just begins steering.
  if (DirectionImageTransform || JoystickCenterBallImageTransform) CurrentFingerID = finger_id;
  BeginSteering(position);
}

void JoystickController::UpdateJoystick() {
  if (!SelfRectTransform || CurrentFingerID == kNoFinger) return;
  const Vector3 rest = Object().LocalPosition();
  const Vector3 offset(Vector2(ToOwnSpace(PositionOfFinger(CurrentFingerID).value_or(kZero)) - rest), 0);
  // The order matters: UpdateLockJoystick may clear the fast-move flag, UpdateFastMoveState sets
  // it afresh, and UpdateJoystickMove sends it.
  UpdateLockJoystick(rest, offset);
  UpdateFastMoveState(offset);
  UpdateJoystickMove(offset);
}

void JoystickController::OnJoystickPressUp(Handle<SceneObject>, int, Vector2) {
  ReturnGroup();
  // The id is cleared first, so the finger is no longer claimed when the handlers run. A release
  // without a held finger never locks.
  const int finger_id = std::exchange(CurrentFingerID, kNoFinger);
  TargetAngle = 0;
  EndSteering(finger_id != kNoFinger && LockControlIntersect(PositionOfFinger(finger_id).value_or(kZero)));
}

// A drag on the screen

bool JoystickController::ConfirmIsReceiveThisMoveEvent(Vector3 pos, int) {
  // The range is measured from the screen's origin. A proportion of 0.5 both ways on 1920 x 1080
  // would take x below 960 and y up to 540. An inactive stick takes no drag.
  const Vector2 corner =
      ArenaUIConfig::JoystickScreenRangeProportion * Vector2(Screen::Width(), Screen::Height());
  return pos.x < corner.x && pos.y <= corner.y && Object().IsActiveInHierarchy();
}

void JoystickController::OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin_pos,
                                          Vector3 current_pos, Vector3 offset) {
  ArenaInputEventStateType& state = ArenaInputEventState::JoystickMoveState;
  if (type == ScreenInputMoveOnEventType::InputMoveBegin) {
    BeginSteering(Vector2(begin_pos));
    ResetLockControl();
    ResetFastMoveState();
    state = ArenaInputEventStateType::InputDown;
  } else if (type == ScreenInputMoveOnEventType::InputMoving && SelfRectTransform) {
    // Both points are converted in the same call, so the group's jump to the press cancels out of
    // their difference.
    const Vector3 begin_ui = ToOwnSpace(begin_pos), ui_offset = ToOwnSpace(current_pos) - begin_ui;
    UpdateLockJoystick(begin_ui, ui_offset);
    // In pixels here, unlike for a press on the widget.
    UpdateFastMoveState(offset);
    UpdateJoystickMove(ui_offset);
    // InputMoving also arrives for a resting finger, so the state waits for a real offset. Once
    // set, it stays until the drag ends, even if the finger returns to its start.
    if (SqrLength(offset) > 0) state = ArenaInputEventStateType::InputMoving;
  } else if (type == ScreenInputMoveOnEventType::InputMoveEnd) {
    // The hit test is evaluated before EndSteering hides the control and returns the group.
    EndSteering(LockControlIntersect(current_pos));
    state = ArenaInputEventStateType::InputUp;
  }
}

// Steering

Vector3 JoystickController::ToOwnSpace(const Vector3& screen_pos) const {
  // Needs SelfRectTransform, which both callers check first.
  return {SelfRectTransform->ScreenToLocal(Vector2(screen_pos)), 0};
}

// Moves the group under the press and puts the ball at rest at once, without easing. Switching to
// the active look also ends a lock.
void JoystickController::BeginSteering(const Vector2& screen_pos) {
  if (ParentTransform) ParentTransform->Object().SetPosition(ParentTransform->ScreenToWorld(screen_pos));
  UpdateJoystickToActiveState();
  if (JoystickCenterBallImageTransform)
    JoystickCenterBallImageTransform->SetLocalPosition(Object().LocalPosition());
}

// The fast-move flag is cleared before LockJoystick sends its command, so a plain release reports
// no fast move, while a locking one still does through the lock.
void JoystickController::EndSteering(bool locked) {
  ResetLockControl();
  ResetFastMoveState();
  LockJoystick(locked);
}

void JoystickController::ReturnGroup() {
  if (ParentTransform && parent_rest_position_) ParentTransform->SetAnchoredPosition(*parent_rest_position_);
}

// The ball stops at the radius, but the direction stays exact. With a radius of 200, the offset
// (30, 40) has length 50, direction (0.6, 0.8), deflection 0.25 and an angle of about 323.
// JoystickRadius must not be zero, as it divides here.
void JoystickController::UpdateJoystickMove(const Vector3& offset) {
  const Vector3 direction = Normalized(offset);
  const float reach = std::min(Length(offset), JoystickRadius);
  TargetAngle = GetAngle(DefaultDir, direction);
  TargetLocalPosition = direction * reach;
  // Without a power no command goes out, though the arrow and the ball still follow the finger.
  if (const auto power = PowerAt(reach / JoystickRadius)) JoystickOnMove(direction, TargetAngle, *power);
}

// Interpolates between neighbouring points, starting from an implied (0, 0), so the sections must
// be in ascending order of Ratio. With (0.2, 0) and (1, 1), a deflection of 0.6 lies halfway
// through the second stretch and gives 0.5. On a shared border the earlier stretch wins, and past
// the last Ratio there is no result.
std::optional<float> JoystickController::PowerAt(float deflection) const {
  if (Sections.empty()) return deflection;
  JoystickSection last;
  for (const JoystickSection& next : Sections) {
    if (last.Ratio <= deflection && deflection <= next.Ratio) {
      // A section without width gives NaN, which fails both tests.
      const float power =
          LerpUnclamped(last.Power, next.Power, (deflection - last.Ratio) / (next.Ratio - last.Ratio));
      if (FloatCompareExtend::GE(power, 0) && FloatCompareExtend::LE(power, 1)) return power;
      break;
    }
    last = next;
  }
  return std::nullopt;
}

// A lock counts as fast moving by itself. Both flags are read at this moment, so callers must
// update them before they call.
void JoystickController::JoystickOnMove(const Vector3& offset, float angle, float power) {
  JoystickOnMoveEvent(offset, angle, power, _JoystickLockState || FastMoveState, CurrentActiveFastMoveReason);
}

// Running and the lock

void JoystickController::UpdateFastMoveState(const Vector3& offset) {
  // Computed afresh on each call, so leaving the cone ends fast moving without a release.
  FastMoveState = ReachesUp(offset, FastMoveAngle, FastMoveRadius);
}

void JoystickController::ResetFastMoveState() {
  FastMoveState = false;
  CurrentActiveFastMoveReason = ActiveFastMoveReason::Joystick;
}

bool JoystickController::LockControlVisible() const {
  return LockControlTransform && LockControlTransform->Object().IsActiveSelf();
}

void JoystickController::SetLockControlVisible(bool visible) {
  if (LockControlTransform) LockControlTransform->Object().SetActive(visible);
}

// The control is placed only when it appears and then stays put while the finger moves, so that it
// can be reached. With the defaults it sits 200 + 50 = 250 units above the start. Leaving the cone
// hides it.
void JoystickController::UpdateLockJoystick(const Vector3& begin_ui_pos, const Vector3& ui_offset) {
  if (!LockControlTransform) return;
  if (!ReachesUp(ui_offset, LockAngle, LockControlVisibleRadius)) {
    ResetLockControl();
    ResetFastMoveState();
  } else if (!LockControlVisible()) {
    SetLockControlVisible(true);
    LockControlTransform->Object().SetLocalPosition(begin_ui_pos +
                                                    kUp * (JoystickRadius + LockControlOffset));
  }
}

bool JoystickController::LockControlIntersect(const Vector3& screen_pos) const {
  return LockControlTransform &&
         Length(LockControlTransform->ScreenToLocal(Vector2(screen_pos))) <= LockControlRadius;
}

void JoystickController::ResetLockControl() {
  SetLockControlVisible(false);
  UpdateLockState();
}

void JoystickController::SetJoystickLockState(bool locked) {
  // The handler hears of real changes only, and the new state is already stored when it runs.
  if (std::exchange(_JoystickLockState, locked) != locked) JoystickOnChangeEventHandler(locked);
}

// The lock is set first, since JoystickOnMove reads it for the fast flag. Locking sends one
// command straight up at full power and keeps the ball at the rim; unlocking sends a zero
// direction with zero power, which is the stop.
void JoystickController::LockJoystick(bool locked) {
  SetJoystickLockState(locked);
  TargetLocalPosition = locked ? kUp * JoystickRadius : Object().LocalPosition();
  UpdateJoystickToNormalState();
  JoystickOnMove(locked ? kUp : kZero, 0, locked ? 1 : 0);
  ReturnGroup();
  UpdateLockState();
}

void JoystickController::InvertLockState() {
  LockJoystick(!_JoystickLockState);
  // The button's reason stays until ResetFastMoveState restores the stick's, as a new drag or a
  // release does.
  CurrentActiveFastMoveReason = ActiveFastMoveReason::LockFastMoveButton;
}

void JoystickController::Reset() {
  LockJoystick(false);
  ResetFastMoveState();
  ResetLockControl();
}

// Keys

void JoystickController::OnKey(Key key, KeyboardOnEventType type) {
  const auto* found = std::ranges::find(kKeys, key);
  // Only the four keys are registered; any other has no place in the state.
  if (found == std::end(kKeys)) return;
  // KeyDown and Key both mark the key as held, and each event sends a fresh command, even if
  // nothing changed.
  KeyboardState[found - kKeys] = type != KeyboardOnEventType::KeyUp;
  RefreshJoystickTargetWorldPostionByKeyboard();
}

void JoystickController::OnFocus(bool focused) {
  // A key released while the focus is elsewhere may never report it, so the keys are cleared and a
  // stop is sent. A locked run is left alone, because that stop would halt it.
  if (focused || _JoystickLockState) return;
  KeyboardState = {};
  RefreshJoystickTargetWorldPostionByKeyboard();
}

void JoystickController::RefreshJoystickTargetWorldPostionByKeyboard() {
  if (!JoystickCenterBallImageTransform) return;
  const auto [left, right, forward, back] = KeyboardState;
  // Right wins over left, and back over forward. D with W gives about (0.71, 0.71), so a diagonal
  // is no faster than a straight move, and its angle is 315.
  const Vector3 direction = Normalized(Vector3(right ? 1 : left ? -1 : 0, back ? -1 : forward ? 1 : 0, 0));
  const bool held = direction != kZero;
  TargetLocalPosition = direction * JoystickRadius;
  // A held key ends a lock through the active state; letting go of the last key only restores the
  // colours.
  held ? UpdateJoystickToActiveState() : UpdateJoystickToNormalState();
  JoystickOnMove(direction, GetAngle(DefaultDir, direction), held ? 1 : 0);
}

// Looks

void JoystickController::UpdateJoystickToActiveState() {
  if (SelfImage) SelfImage->color = JoystickBackgroundActiveColor;
  if (CenterBallImage) CenterBallImage->color = JoystickCenterBallActiveColor;
  // Each way of steering comes through here, so any of them ends a lock.
  SetJoystickLockState(false);
}

void JoystickController::UpdateJoystickToNormalState() {
  if (SelfImage) SelfImage->color = JoystickBackgroundDefaultColor;
  if (CenterBallImage) CenterBallImage->color = JoystickCenterBallDefaultColor;
}

void JoystickController::UpdateJoystickDir() {
  const Handle<SceneObject> arrow = DirectionImageTransform;
  if (!arrow) return;
  // Covers a share of the remaining turn in each frame: at a speed of 25, a frame of 0.02 seconds
  // goes half the way.
  arrow->SetLocalRotation(
      Lerp(arrow->LocalRotation(), Euler(0, 0, TargetAngle), Time::Delta() * JoystickLerpSpeed));
}

void JoystickController::UpdateJoystickCenterBallPosition() {
  const Handle<SceneObject> ball = JoystickCenterBallImageTransform;
  if (!ball) return;
  // Releasing the keys leaves a zero target, which has to become the widget's own position, as the
  // ball is placed in the same space as the widget.
  const Vector3 target =
      Approximately(TargetLocalPosition, kZero) ? Object().LocalPosition() : TargetLocalPosition;
  ball->SetLocalPosition(Lerp(ball->LocalPosition(), target, Time::Delta() * JoystickLerpSpeed));
}

void JoystickController::UpdateLockState() {
  // The exchange stores the new state and yields the old one, so the effect starts or stops once
  // per change, however often this is called.
  if (std::exchange(PreviousFastMoveLockedEffectState, _JoystickLockState) != _JoystickLockState)
    SetEffectState(_JoystickLockState, JoystickTipsEffect2Path, LockStateParent);
  if (JoystickBallLockStateObj) JoystickBallLockStateObj->SetActive(_JoystickLockState);
}

void JoystickController::UpdateLockControlEffect() {
  const bool visible = LockControlVisible();
  // Visible implies that LockControlTransform is set, which makes the dereference valid. Only
  // Update calls this, so a control shown and hidden between two updates plays no effect.
  if (std::exchange(PreviousLockControlEffect, visible) != visible)
    SetEffectState(visible, JoystickTipsEffect1Path, visible ? &LockControlTransform->Object() : nullptr);
}

}  // namespace qx
