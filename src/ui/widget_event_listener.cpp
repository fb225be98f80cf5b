/*
 * Turns pointer events into widget callbacks, passing each through a global switch, a per-class
 * filter and a guard that logs exceptions. A press is timed when it goes down; its release is
 * reported at once, or held back by a timer until the press has lasted long enough. Reporting the
 * release then starts the pause during which new presses are dropped. All listeners share one set
 * of pointer ids, which records who is touching even when a press is dropped.
 */
#include "ui/widget_event_listener.h"

#include "camera_input/input/input_receivers.h"
#include "core/log_subsystem.h"
#include "core/services/timer_task.h"
#include "core/util/float_compare.h"
#include "engine/base/time.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(WidgetEventListener, Component) {
  type.Field("PointerDownInterval", &WidgetEventListener::PointerDownInterval);
  type.Field("PointerOnUpCallbackDelayTime", &WidgetEventListener::PointerOnUpCallbackDelayTime);
}
QX_TYPE(ArenaWidgetEventListener, WidgetEventListener) {}
QX_TYPE(WidgetSimpleEventListener, Component) {}

namespace {

// Allocated once and never freed, so static destruction at exit cannot invalidate it.
std::unordered_set<int>& TouchPointerIDs() {
  static auto& ids = *new std::unordered_set<int>;
  return ids;
}

bool IsHeard(const IntDelegate& callback) { return callback && WidgetEventListener::CanTriggerEvent; }

void Logged(const char* context, FunctionRef<void()> call) {
  Guarded(call, [context](const std::exception& error) { LogSubsystem::WriteException(context, error); });
}

void Forward(const IntDelegate& callback, SceneObject& widget, const PointerEvent& event,
             const char* context) {
  if (IsHeard(callback)) Logged(context, [&] { callback(widget, event.pointer_id, event.position); });
}

}  // namespace

Handle<WidgetEventListener> WidgetEventListener::Get(SceneObject& widget, bool auto_add) {
  return auto_add ? widget.GetOrAddComponent<WidgetEventListener>()
                  : widget.GetComponent<WidgetEventListener>();
}

bool WidgetEventListener::IsFingerIDTouch(int finger_id) { return TouchPointerIDs().contains(finger_id); }
void WidgetEventListener::AddTouchFingerID(int finger_id) { TouchPointerIDs().insert(finger_id); }
void WidgetEventListener::RemoveTouchFingerID(int finger_id) { TouchPointerIDs().erase(finger_id); }
void WidgetEventListener::ClearFingerIDs() { TouchPointerIDs().clear(); }

// The filter stops only the callback. OnPointerDown and OnUpCallback change the press state before
// they come here, so a filtered event still counts for timing.
void WidgetEventListener::Report(const IntDelegate& callback, WidgetEventType type, const PointerEvent& event,
                                 const char* context) {
  if (AllowEvent(type)) Forward(callback, Object(), event, context);
}

void WidgetEventListener::OnPointerEnter(PointerEvent& event) {
  Report(onEnter, WidgetEventType::PointerEnter, event, "WidgetEventListener.onEnter");
}

void WidgetEventListener::OnPointerExit(PointerEvent& event) {
  Report(onExit, WidgetEventType::PointerExit, event, "WidgetEventListener.onExit");
}

void WidgetEventListener::OnDrop(PointerEvent& event) {
  Report(onDrop, WidgetEventType::PointerDrap, event, "WidgetEventListener.onDrop");
}

void WidgetEventListener::OnPointerClick(PointerEvent& event) {
  constexpr const char* kContext = "WidgetEventListener.OnPointerClick";
  // The refusal check runs inside the guard too, so an exception from it is logged and the audio
  // event below still fires.
  Logged(kContext, [&] {
    if (IsHeard(onClick) && !mResistOnExecuteClick(event))
      Report(onClick, WidgetEventType::PointerClick, event, kContext);
  });
  onPlayDownAudio();
}

void WidgetEventListener::OnPointerDown(PointerEvent& event) {
  if (IsHeard(onDown)) {
    // Recorded before the early return, so a finger whose press is dropped still counts as
    // touching.
    AddTouchFingerID(event.pointer_id);
    // Dropped while a press is held, while its release waits for the timer, or during the pause.
    // Returning here also keeps the data of the press under way from being overwritten.
    if (PointerIsDown || PointerOnUpCallbackCachedPointerEventData) return;
    PointerIsDown = true;
    PointerOnDownTime = Time::Real();
    Report(onDown, WidgetEventType::PointerDown, event, "WidgetEventListener.OnPointerDown");
  }
  PointerDownEventData = event;
}

// A release ends its press whether or not anyone hears of it; otherwise all later presses would be lost.
void WidgetEventListener::OnPointerUp(PointerEvent& event) {
  RemoveTouchFingerID(event.pointer_id);
  // Ignores a release without a timed press, such as that of a dropped press, and a second release
  // while the first waits for its timer.
  if (!PointerDownEventData || PointerOnUpCallbackCachedPointerEventData || !PointerOnDownTime) return;

  // With a delay of 0.5, a release after 0.2 seconds leaves 0.3 to wait, while one after 0.6 gives
  // -0.1 and is reported at once.
  const float remaining =
      PointerOnUpCallbackDelayTime - static_cast<float>(Time::Real() - *PointerOnDownTime);
  if (FloatCompareExtend::LE(remaining, 0)) {
    OnUpCallback(event);
    PointerDownEventData.reset();
  } else {
    PointerOnUpCallbackCachedPointerEventData = event;
    TimerTask::NewTimer(remaining, 1, {this, &WidgetEventListener::OnDelayOver});
  }
}

void WidgetEventListener::CallOnPointUp() {
  PointerEvent event;
  OnPointerUp(event);
}

void WidgetEventListener::OnDelayOver(int) {
  // Empties the cache before reporting. If OnFocus has already taken the release, the timer finds
  // nothing here and the release is not reported twice.
  const std::optional<PointerEvent> release =
      std::exchange(PointerOnUpCallbackCachedPointerEventData, std::nullopt);
  if (!release) return;
  if (PointerOnDownTime) OnUpCallback(*release);
  PointerDownEventData.reset();
}

void WidgetEventListener::OnUpCallback(PointerEvent event) {
  // The time is cleared and the pause begun before the callback runs, so a handler that calls
  // CallOnPointUp finds no timed press and does not report the release again.
  PointerOnDownTime.reset();
  PointerComplete();
  Report(onUp, WidgetEventType::PointerUp, event, "WidgetEventListener.OnPointerUp");
}

// With an interval of 0 the next press counts at once. With 0.5, presses in the half second after
// the reported release are dropped.
void WidgetEventListener::PointerComplete() {
  if (FloatCompareExtend::EQ(PointerDownInterval, 0)) {
    PointerIsDown = false;
  } else {
    TimerTask::NewTimer(PointerDownInterval, 1, {this, &WidgetEventListener::PointerCompleteCallback});
  }
}

void WidgetEventListener::OnDisable() {
  onDisable(Object(), true);
  PointerIsDown = false;
}

void WidgetEventListener::OnFocus(bool focused) {
  if (focused) return;
  // Losing focus ends a press without waiting for the delay. Both records are taken first, which
  // disarms a pending timer, and a release that was already waiting is preferred to the press for
  // its position.
  const auto release = std::exchange(PointerOnUpCallbackCachedPointerEventData, std::nullopt);
  const auto press = std::exchange(PointerDownEventData, std::nullopt);
  if (release || press) OnUpCallback(release ? *release : *press);
}

Handle<ArenaWidgetEventListener> ArenaWidgetEventListener::Get(SceneObject& widget, bool auto_add) {
  return auto_add ? widget.GetOrAddComponent<ArenaWidgetEventListener>()
                  : widget.GetComponent<ArenaWidgetEventListener>();
}

bool ArenaWidgetEventListener::AllowEvent(WidgetEventType type) const {
  // Clicks, hovering and drops pass in every state; a press or release needs both the joystick and
  // the screen drag to be not moving.
  if (type != WidgetEventType::PointerDown && type != WidgetEventType::PointerUp) return true;
  return ArenaInputEventState::JoystickMoveState != ArenaInputEventStateType::InputMoving &&
         ArenaInputEventState::DragScreenMoveState != ArenaInputEventStateType::InputMoving;
}

WidgetSimpleEventListener& WidgetSimpleEventListener::Get(SceneObject& widget) {
  return widget.GetOrAddComponent<WidgetSimpleEventListener>();
}

void WidgetSimpleEventListener::OnPointerDown(PointerEvent& event) {
  // Marks the pointer only if someone hears the press, but OnPointerUp removes it regardless, so
  // muting between the two leaves no id behind. Erasing an absent id does nothing.
  if (IsHeard(onDown)) WidgetEventListener::AddTouchFingerID(event.pointer_id);
  Forward(onDown, Object(), event, "WidgetSimpleEventListener.OnPointerDown");
}

void WidgetSimpleEventListener::OnPointerUp(PointerEvent& event) {
  WidgetEventListener::RemoveTouchFingerID(event.pointer_id);
  Forward(onUp, Object(), event, "WidgetSimpleEventListener.OnPointerUp");
}

void WidgetSimpleEventListener::OnPointerClick(PointerEvent& event) {
  Forward(onClick, Object(), event, "WidgetSimpleEventListener.OnPointerClick");
}

}  // namespace qx
