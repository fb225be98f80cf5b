#pragma once

#include "engine/base/error.h"
#include "engine/scene/scene_object.h"

namespace qx {

// What is known of one finger. The mouse is finger 0.
struct PointerEvent {
  int pointer_id = 0;
  Vector2 position, press_position, delta;  // Screen pixels.
  Handle<SceneObject> hit;                  // The nearest graphic under it.
  Handle<SceneObject> pressed;              // Gets the release.
  Handle<SceneObject> clicked;              // Gets a click if the release is on it too.
  Handle<SceneObject> dragged;              // Gets the drag. A handler may name another in mid-gesture.
  bool dragging = false;
};

// A component takes part by implementing these. A gesture goes to the nearest object, from the graphic that
// was hit upwards, that has a running handler of its kind.
struct PressHandler {
  virtual void OnPointerDown(PointerEvent& event) = 0;
  virtual void OnPointerUp(PointerEvent& event) = 0;
};
struct ClickHandler {
  virtual void OnPointerClick(PointerEvent& event) = 0;
};
// Every object above the graphic hears of these too.
struct HoverHandler {
  virtual void OnPointerEnter(PointerEvent& event) = 0;
  virtual void OnPointerExit(PointerEvent& event) = 0;
};
struct DragHandler {
  virtual void OnBeginDrag(PointerEvent&) {}
  virtual void OnDrag(PointerEvent& event) = 0;
  virtual void OnEndDrag(PointerEvent&) {}
};
struct DropHandler {
  virtual void OnDrop(PointerEvent& event) = 0;
};
struct SelectHandler {
  virtual void OnSelect(bool selected) = 0;
};

// Turns touches into calls of those handlers, before any component's update. A release sends up, click, drop
// and end-drag, in that order.
class UiEvents {
 public:
  // Pixels that a press must travel to become a drag.
  static constexpr float kDragThreshold = 10;

  // The graphics at a screen position that take the pointer, nearest first.
  static std::vector<Handle<SceneObject>> HitAll(const Vector2& position);
  static Handle<SceneObject> Hit(const Vector2& position);
  // As of this frame's events.
  static Handle<SceneObject> ObjectUnder(int pointer_id);

  // A press selects the control that it lands on, or nothing.
  static Handle<SceneObject> Selected();
  static void Select(Handle<SceneObject> object);

  template <class Handler>
  static Handle<SceneObject> NearestWith(Handle<SceneObject> object) {
    for (; object; object = object->Parent()) {
      for (const auto& component : object->Components()) {
        if (component->IsRunning() && dynamic_cast<Handler*>(component.get())) return object;
      }
    }
    return {};
  }

  // Calls each running handler on the object itself. Errors are logged.
  template <class Handler, class... Params, class... Args>
  static void Send(Handle<SceneObject> object, void (Handler::*call)(Params...), Args&&... args) {
    for (size_t i = 0; object && i < object->Components().size(); ++i) {
      Component& component = *object->Components()[i];
      auto* handler = dynamic_cast<Handler*>(&component);
      if (handler && component.IsRunning()) Guarded([&] { (handler->*call)(args...); });
    }
  }

  static void Process();
};

}  // namespace qx
