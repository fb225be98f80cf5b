#pragma once

#include "engine/base/event.h"
#include "engine/canvas/ui_events.h"

namespace qx {

enum class WidgetEventType { PointerClick, PointerDown, PointerUp, PointerEnter, PointerExit, PointerDrap };

// The widget, the pointer's id and its screen position.
using IntDelegate = Event<Handle<SceneObject>, int, Vector2>;
using BoolDelegate = Event<Handle<SceneObject>, bool>;
// True refuses the click.
using ResistOnExecuteClick = Callback<bool(PointerEvent&)>;

// Turns a widget's pointer events into callbacks, with an optional least length of a press and least pause
// between presses. A callback that fails is logged.
class WidgetEventListener : public Component,
                            public HoverHandler,
                            public PressHandler,
                            public ClickHandler,
                            public DropHandler {
 public:
  static Handle<WidgetEventListener> Get(SceneObject& widget, bool auto_add);

  // Mutes all listeners while it is off.
  static inline bool CanTriggerEvent = true;
  // The pointers that are down on any listener.
  static bool IsFingerIDTouch(int finger_id);
  static void AddTouchFingerID(int finger_id);
  static void RemoveTouchFingerID(int finger_id);
  static void ClearFingerIDs();

  void SetPointerDownInterval(float seconds) { PointerDownInterval = seconds; }
  void SetOnUpCallbackDelayTime(float seconds) { PointerOnUpCallbackDelayTime = seconds; }
  // Releases a held press.
  void CallOnPointUp();

  void OnPointerEnter(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnDrop(PointerEvent& event) override;
  virtual bool AllowEvent(WidgetEventType) const { return true; }

  void OnDisable() override;
  void OnFocus(bool focused) override;

  IntDelegate onClick, onDown, onUp, onEnter, onExit, onDrop;
  BoolDelegate onDisable;
  Event<> onPlayDownAudio;  // After every click, even one that was muted or refused.
  ResistOnExecuteClick mResistOnExecuteClick;
  float PointerDownInterval = 0;           // Seconds from a release to the next press that counts.
  float PointerOnUpCallbackDelayTime = 0;  // Seconds that a press is made to last.

 private:
  void Report(const IntDelegate& callback, WidgetEventType type, const PointerEvent& event,
              const char* context);
  void OnUpCallback(PointerEvent event);
  void OnDelayOver(int timer_id);
  void PointerComplete();
  void PointerCompleteCallback(int /*timer_id*/) { PointerIsDown = false; }

  bool PointerIsDown = false;               // Until the pause after the release is over.
  std::optional<double> PointerOnDownTime;  // Of the press whose release has not been reported.
  std::optional<PointerEvent> PointerDownEventData, PointerOnUpCallbackCachedPointerEventData;
};

// Takes no presses or releases while the player steers or turns.
class ArenaWidgetEventListener : public WidgetEventListener {
 public:
  static Handle<ArenaWidgetEventListener> Get(SceneObject& widget, bool auto_add);
  bool AllowEvent(WidgetEventType type) const override;
};

// Forwards and nothing else, under the same switch.
class WidgetSimpleEventListener : public Component, public PressHandler, public ClickHandler {
 public:
  static WidgetSimpleEventListener& Get(SceneObject& widget);

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;

  IntDelegate onClick, onDown, onUp;
};

}  // namespace qx
