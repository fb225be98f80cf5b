#pragma once

#include "engine/base/event.h"
#include "engine/canvas/ui_events.h"
#include "engine/math/geometry.h"

namespace qx {

class UiRect;

// A viewport through which a larger content rectangle is dragged. The viewport should carry a UiMask, so that
// what lies outside it is neither drawn nor hit. A drag keeps the content over the whole viewport on each
// axis that it may move along; a content smaller than the viewport stays at its top or left. Moves made by
// other code are left as they are.
class UiScrollArea : public Component, public DragHandler {
 public:
  // Its own rectangle when it has no viewport.
  UiRect& ViewRect() const;

  // Per axis, 0 when the content's left or bottom edge meets the viewport's, 1 at the right or top edge.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(const Vector2& position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float position) { SetAxis(0, position); }
  void SetVerticalNormalizedPosition(float position) { SetAxis(1, position); }
  bool IsDragging() const { return dragging_; }

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnDisable() override { dragging_ = false; }
  // Tells the listeners of any move of the content, or change of either rectangle, since the last frame.
  void LateUpdate() override;

  Handle<UiRect> content;
  Handle<UiRect> viewport;
  bool horizontal = true, vertical = true;
  // With the normalized position.
  Event<Vector2> on_value_changed;

 private:
  // The content's rectangle in the viewport's own space.
  Rect ContentInView() const;
  Vector2 PointerInContentParent(const Vector2& screen) const;
  void SetAxis(int axis, float position);
  void Clamp();

  bool dragging_ = false;
  Vector2 drag_pointer_, drag_content_;
  Rect last_view_, last_content_;
};

}  // namespace qx
