/*
 * Finds the graphic under each finger and turns its movement into handler calls. Process looks up
 * the finger's Pointer, which lives on between frames, and always calls MoveTo first, since Press,
 * Drag and Release work from the position and hit that it stores. Press chooses who receives the
 * gesture, and Release clears those choices. The selected object is one for all pointers.
 */
#include "engine/canvas/ui_events.h"

#include "engine/base/ordered_map.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debug_panels.h"
#include "engine/input/input.h"

namespace qx {
namespace {

// Shared with a touch whose finger_id is 0, so that touch and the mouse's hovering use one Pointer
// and one list of hovered objects.
constexpr int kMouseId = 0;

class Pointer {
 public:
  explicit Pointer(int id) { event_.pointer_id = id; }
  Handle<SceneObject> Over() const { return event_.hit; }

  void MoveTo(const Vector2& position, const Vector2& delta) {
    event_.position = position;
    event_.delta = delta;
    // Under a debug panel nothing is hit, so a press there also clears the selection.
    event_.hit = DebugPanels::Cover(position) ? nullptr : UiEvents::Hit(position);
    Hover(event_.hit);
  }

  void Press() {
    event_.press_position = event_.position;
    const Handle<SceneObject> hit = event_.hit;
    event_.clicked = UiEvents::NearestWith<ClickHandler>(hit);
    event_.pressed = UiEvents::NearestWith<PressHandler>(hit);
    // A handler may put another object in event_.dragged, so the first choice is kept apart for
    // Drag to compare with the press.
    event_.dragged = drag_origin_ = UiEvents::NearestWith<DragHandler>(hit);
    // Comes before the press is sent, so an input field that loses the selection ends its edit
    // first.
    UiEvents::Select(UiEvents::NearestWith<SelectHandler>(hit));
    UiEvents::Send(event_.pressed, &PressHandler::OnPointerDown, event_);
  }

  void Drag() {
    if (!event_.dragged || event_.delta == Vector2(0)) return;
    if (!event_.dragging) {
      // Measured from the press, not from the last frame: a move of (6, 8) is 10 pixels and starts
      // the drag, while (6, 7) still waits.
      if (Distance(event_.position, event_.press_position) < UiEvents::kDragThreshold) return;
      event_.dragging = true;
      UiEvents::Send(event_.dragged, &DragHandler::OnBeginDrag, event_);
    }
    // Dragging a list by one of its buttons lets go of the button. A handler that passes its drag on to
    // another object keeps its own press until the release.
    if (event_.pressed != drag_origin_)
      UiEvents::Send(std::exchange(event_.pressed, nullptr), &PressHandler::OnPointerUp, event_);
    if (event_.clicked != event_.dragged) event_.clicked = nullptr;
    UiEvents::Send(event_.dragged, &DragHandler::OnDrag, event_);
  }

  void Release(bool canceled) {
    UiEvents::Send(event_.pressed, &PressHandler::OnPointerUp, event_);
    // The object is looked up again under the release, so a press that slid off a button does not
    // click it. A canceled touch still sends up and end-drag, but no click or drop.
    if (!canceled && event_.clicked == UiEvents::NearestWith<ClickHandler>(event_.hit))
      UiEvents::Send(event_.clicked, &ClickHandler::OnPointerClick, event_);
    if (event_.dragging) {
      if (!canceled)
        UiEvents::Send(UiEvents::NearestWith<DropHandler>(event_.hit), &DropHandler::OnDrop, event_);
      UiEvents::Send(event_.dragged, &DragHandler::OnEndDrag, event_);
    }
    event_.pressed = event_.clicked = event_.dragged = drag_origin_ = nullptr;
    event_.dragging = false;
    Hover(nullptr);
  }

 private:
  // Keeps hovered_ equal to the object and its ancestors. Going from one button to another in the
  // same panel, the first hears an exit, the panel hears nothing, and the second hears an enter.
  // The climb stops at the first object already in the list.
  void Hover(Handle<SceneObject> object) {
    // The list is kept, not derived from the last hit, since that object may be gone.
    std::erase_if(hovered_, [&](const Handle<SceneObject>& entered) {
      if (entered && object && object->IsWithin(*entered)) return false;
      UiEvents::Send(entered, &HoverHandler::OnPointerExit, event_);
      return true;
    });
    while (object && std::find(hovered_.begin(), hovered_.end(), object) == hovered_.end()) {
      hovered_.push_back(object);
      // The parent is read before the handler runs, so a handler that moves its object does not
      // change the climb.
      UiEvents::Send(std::exchange(object, object->Parent()), &HoverHandler::OnPointerEnter, event_);
    }
  }

  PointerEvent event_;
  Handle<SceneObject> drag_origin_;  // What took the drag at the press.
  std::vector<Handle<SceneObject>> hovered_;
};

std::map<int, Pointer>& Pointers() {
  static auto& pointers = *new std::map<int, Pointer>;
  return pointers;
}

Pointer& PointerOf(int id) { return Pointers().try_emplace(id, id).first->second; }

Handle<SceneObject> selected;

bool Takes(const PlacedGraphic& placed, const Vector2& position) {
  if (!placed.graphic->hit_target || !placed.blocks_pointer || !placed.clip.Contains(position)) return false;
  const Handle<Camera> camera = placed.root->DrawingCamera();
  // The position is brought into the graphic's own space, so a turned or scaled rectangle is hit
  // by its true shape. The clip above is tested in screen space.
  return (!camera || camera->IsRunning()) && placed.rect.Contains(Unproject(placed.to_screen, position));
}

}  // namespace

std::vector<Handle<SceneObject>> UiEvents::HitAll(const Vector2& position) {
  std::vector<Handle<SceneObject>> hits;
  for (const PlacedGraphic& placed : LayOutCanvases()) {
    if (Takes(placed, position)) hits.emplace_back(placed.graphic->Object());
  }
  // Later graphics lie nearer, which is also why Hit searches from the back.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Handle<SceneObject> UiEvents::Hit(const Vector2& position) {
  const std::span<const PlacedGraphic> placed = LayOutCanvases();
  const auto nearest =
      std::find_if(placed.rbegin(), placed.rend(), [&](const auto& each) { return Takes(each, position); });
  return nearest == placed.rend() ? nullptr : &nearest->graphic->Object();
}

Handle<SceneObject> UiEvents::ObjectUnder(int pointer_id) {
  const Pointer* pointer = FindValue(Pointers(), pointer_id);
  return pointer ? pointer->Over() : nullptr;
}

Handle<SceneObject> UiEvents::Selected() { return selected; }

void UiEvents::Select(Handle<SceneObject> object) {
  if (object == selected) return;
  // The new selection is stored before the old one is told, so a handler that asks Selected() gets
  // the new object.
  Send(std::exchange(selected, object), &SelectHandler::OnSelect, false);
  Send(selected, &SelectHandler::OnSelect, true);
}

void UiEvents::Process() {
  for (const Touch& touch : Input::Touches()) {
    Pointer& pointer = PointerOf(touch.finger_id);
    pointer.MoveTo(touch.position, touch.delta);
    if (touch.phase == TouchPhase::Began) pointer.Press();
    // A touch that ends still drags first, so its last movement counts before the release.
    if (touch.phase != TouchPhase::Began) pointer.Drag();
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
      pointer.Release(touch.phase == TouchPhase::Canceled);
  }
  if (Input::Touches().empty() && Input::MouseDelta() != Vector2(0))
    PointerOf(kMouseId).MoveTo(Input::MousePosition(), Input::MouseDelta());
}

}  // namespace qx
