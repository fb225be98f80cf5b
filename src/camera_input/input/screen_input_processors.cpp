/*
 * Polls touches or the mouse in each update and reports them to one receiver as begin, moving and
 * end calls, or as scale calls if it takes them. The base class guards each call with handles to
 * the receiver, and its subclasses keep the state of the drag. A press is checked against the
 * debug panels, the receiver and the widget's filter only when it starts; later frames follow the
 * finger or button that was accepted then.
 */
#include "camera_input/input/screen_input_processors.h"

#include "camera_input/input/input_event_dispatcher.h"
#include "camera_input/input/input_event_ui_object_filter.h"
#include "engine/canvas/ui_events.h"
#include "engine/graphics/debug_panels.h"

namespace qx {

using enum ScreenInputMoveOnEventType;

// The cast yields null for a receiver that takes no pinches, and SupportScale reads just that.
ScreenInputEventProcessor::ScreenInputEventProcessor(IInputMoveEventReceiver* receiver,
                                                     const MutexList& mutexes)
    : MoveEventReceiver(receiver),
      ScaleEventReceiver(dynamic_cast<IInputScaleEventReceiver*>(receiver)),
      FingerIdMutexList(mutexes) {}

std::shared_ptr<ScreenInputEventProcessor> ScreenInputEventProcessor::CreateInputMoveEventProcessor(
    IInputMoveEventReceiver* receiver, const MutexList& mutexes) {
  return std::make_shared<TouchMoveEventProcessor>(receiver, mutexes);
}

void ScreenInputEventProcessor::Update() {
  if (MoveEventReceiver) OnUpdate();
}

bool ScreenInputEventProcessor::ConfirmIsReceiveThisMoveEvent(const Vector3& pos, int finger_id) const {
  if (DebugPanels::Cover(pos)) return false;
  return !MoveEventReceiver || MoveEventReceiver->ConfirmIsReceiveThisMoveEvent(pos, finger_id);
}

void ScreenInputEventProcessor::OnTrigger(ScreenInputMoveOnEventType type, Vector3 begin_pos,
                                          Vector3 current_pos) const {
  if (MoveEventReceiver)
    MoveEventReceiver->OnInputMoveEvent(type, begin_pos, current_pos, current_pos - begin_pos);
}

float ScreenInputEventProcessor::GetTouchZoomFactor() const {
  return SupportScale() ? ScaleEventReceiver->GetTouchZoomFactor() : 0;
}

void ScreenInputEventProcessor::OnScale(float scale, Vector3 default_center, Vector3 cur_center) const {
  if (SupportScale()) ScaleEventReceiver->OnInputScaleEvent(scale, default_center, cur_center);
}

// The bare scene lets a press through. On a widget, the filter found on it or above it must name
// the receiver's type, and finding none refuses the press.
bool ScreenInputEventProcessor::PassesFilter(Handle<SceneObject> widget) const {
  if (!widget) return true;
  const auto filter = widget->GetComponentInParent<InputEventUIObjectFilter>();
  return filter && MoveEventReceiver && filter->IsFilterType(MoveEventReceiver->UIObjectFilterType());
}

void TouchMoveEventProcessor::OnUpdate() {
  for (const Touch& touch : Input::Touches()) {
    const int id = touch.finger_id;
    // This comes before the lookup, so a finger claimed elsewhere can't start a drag here.
    if (FingerIdIsEnter(id)) continue;

    const Vector3 pos(touch.position, 0);
    const auto finger = std::ranges::find(Fingers, id, &TouchFingerInfo::FingerId);
    if (finger != Fingers.end()) {
      finger->CurPos = pos;
      // Only a finger in its Began phase can be added below, so one that was refused stays out
      // until it is pressed again.
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) RemoveFinger(*finger);
    } else if (touch.phase == TouchPhase::Began && ConfirmIsReceiveThisMoveEvent(pos, id) &&
               CheckUISceneObjectIsPass(id)) {
      AddFinger(id, pos);
    }
  }
  // Runs after all touches are handled, so it sees the final number of fingers. A resting finger
  // still sends InputMoving in each frame, with an unchanged offset.
  if (Fingers.size() == 1) OnTrigger(InputMoving, Fingers[0].BeginPos, Fingers[0].CurPos);
  if (Fingers.size() == 2) Pinch();
}

bool TouchMoveEventProcessor::FingerIdIsEnter(int finger_id) const {
  return std::ranges::any_of(FingerIdMutexList,
                             [&](const auto& mutex) { return mutex && mutex->FingerIdIsEnter(finger_id); });
}

// With no widget under the finger, the selected one decides, so a press on the bare scene can be
// refused too.
bool TouchMoveEventProcessor::CheckUISceneObjectIsPass(int finger_id) const {
  const Handle<SceneObject> under = UiEvents::ObjectUnder(finger_id);
  return PassesFilter(under ? under : UiEvents::Selected());
}

void TouchMoveEventProcessor::AddFinger(int finger_id, const Vector3& pos) {
  if (Fingers.empty()) {
    OnTrigger(InputMoveBegin, pos, pos);
  } else if (Fingers.size() == 1 && SupportScale()) {
    // Has to come before the centre is computed, as it refreshes the first finger's CurPos.
    // Fingers at (100, 200) and (300, 400) give the centre (200, 300).
    StopFingerMove();
    DefaultTouchCenterPos = (Fingers[0].CurPos + pos) * 0.5f;
  } else {
    return;
  }
  Fingers.push_back({finger_id, pos, pos});
}

// Takes a copy, because the erase would shift or destroy the element that the caller found. When
// one of two fingers leaves, no end is sent: the drag already ended when the second arrived, and
// the remaining finger begins a new one.
void TouchMoveEventProcessor::RemoveFinger(TouchFingerInfo finger) {
  std::erase_if(Fingers, [&](const TouchFingerInfo& each) { return each.FingerId == finger.FingerId; });
  if (Fingers.size() == 1) return RestartFingerMove();
  OnTrigger(InputMoveEnd, finger.BeginPos, finger.CurPos);
}

// Reads the position from the touch list, since the second finger may be handled before the first
// one's CurPos is updated in this frame. Moving BeginPos there makes the pinch start without
// growth.
void TouchMoveEventProcessor::StopFingerMove() {
  TouchFingerInfo& finger = Fingers[0];
  const std::optional<Vector3> pos = PositionOfFinger(finger.FingerId);
  if (!pos) return;
  OnTrigger(InputMoveEnd, finger.BeginPos, *pos);
  finger.BeginPos = finger.CurPos = *pos;
}

// The new drag starts where the finger is now, so the distance covered during the pinch doesn't
// appear in its offset.
void TouchMoveEventProcessor::RestartFingerMove() {
  TouchFingerInfo& finger = Fingers[0];
  const std::optional<Vector3> pos = PositionOfFinger(finger.FingerId);
  if (!pos) return;
  OnTrigger(InputMoveBegin, *pos, *pos);
  finger.BeginPos = finger.CurPos = *pos;
}

void TouchMoveEventProcessor::Pinch() {
  const auto span = [&](Vector3 TouchFingerInfo::*pos) {
    return Distance(InputEventDispatcher::ConvertToFixResolutionPosition(Fingers[0].*pos),
                    InputEventDispatcher::ConvertToFixResolutionPosition(Fingers[1].*pos));
  };
  const float growth = span(&TouchFingerInfo::CurPos) - span(&TouchFingerInfo::BeginPos);
  // Makes the next frame measure from here; otherwise the same growth would be reported again.
  for (TouchFingerInfo& finger : Fingers) finger.BeginPos = finger.CurPos;
  OnScale(growth * GetTouchZoomFactor(), DefaultTouchCenterPos,
          (Fingers[0].CurPos + Fingers[1].CurPos) * 0.5f);
}

void MouseMoveEventProcessor::OnUpdate() {
  constexpr int kMouseFingerId = -1;
  constexpr float kScalePerNotch = 0.1f;
  const int button = MoveEventReceiver->MouseButton();
  const Vector3 mouse(Input::MousePosition(), 0);

  // The verdict on the press holds until the next one, so a refused press sends neither moves nor
  // an end.
  if (Input::WasMousePressed(button)) {
    IsVaild = ConfirmIsReceiveThisMoveEvent(mouse, kMouseFingerId) &&
              PassesFilter(UiEvents::Hit(Input::MousePosition()));
    BeginPos = mouse;
    if (IsVaild) OnTrigger(InputMoveBegin, mouse, mouse);
  }
  if (IsVaild && Input::IsMouseHeld(button)) OnTrigger(InputMoving, BeginPos, mouse);
  if (IsVaild && Input::WasMouseReleased(button)) OnTrigger(InputMoveEnd, BeginPos, mouse);
  // The wheel needs no press and skips the filter. A scroll of 2 reports 0.2, without the
  // receiver's zoom factor.
  if (Input::Scroll() != 0) OnScale(Input::Scroll() * kScalePerNotch, mouse, mouse);
}

std::optional<Vector3> PositionOfFinger(int finger_id) {
  for (const Touch& touch : Input::Touches()) {
    if (touch.finger_id == finger_id) return Vector3(touch.position, 0);
  }
  return std::nullopt;
}

}  // namespace qx
