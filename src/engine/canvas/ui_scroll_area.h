#pragma once

#include <array>

#include "engine/base/event.h"
#include "engine/canvas/ui_events.h"
#include "engine/math/geometry.h"

namespace qx {

class UiRect;

// A viewport through which a larger content rectangle is dragged. The viewport should carry a UiMask, so that
// what lies outside it is neither drawn nor hit. A drag keeps the content over the whole viewport on each
// axis that it may move along; a content smaller than the viewport stays at its top or left. Moves made by
// other code are left as they are.
//
// A drag that is still moving when the finger lifts carries on at the speed of its last tenth of a second and
// slows down until it stops, or until the content meets its end, where it stops at once. A new drag, a move
// through the normalized position, or an axis switched off stops it.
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
  // Of the content after a flick, in its parent's units a second; zero once it has come to rest.
  Vector2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vector2(0); }

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnDisable() override;
  // Carries a flick on, then tells the listeners of any move of the content, or change of either rectangle,
  // since the last frame.
  void LateUpdate() override;

  Handle<UiRect> content;
  Handle<UiRect> viewport;
  bool horizontal = true, vertical = true;
  // Whether a flick carries on after the finger lifts.
  bool inertia = true;
  // The share of a flick's speed that is left after a second, from 0 to 1. Near 0 it stops almost at once;
  // near 1 it hardly slows and runs to the content's end.
  float decelerationRate = 0.135f;
  // With the normalized position.
  Event<Vector2> on_value_changed;

 private:
  // The content's rectangle in the viewport's own space.
  Rect ContentInView() const;
  Vector2 PointerInContentParent(const Vector2& screen) const;
  void SetAxis(int axis, float position);
  // The shift that brought the content back within its bounds, on each axis.
  Vector2 Clamp();
  void RecordSample();
  Vector2 FlickVelocity() const;
  void Coast();

  // Where the content was at the ends of the last frames of a drag, newest last, for the speed of a flick.
  struct Sample {
    double time;
    Vector2 position;
  };
  static constexpr int kSamples = 8;

  bool dragging_ = false;
  Vector2 drag_pointer_, drag_content_;
  Rect last_view_, last_content_;
  std::array<Sample, kSamples> samples_{};
  int sample_count_ = 0, next_sample_ = 0;
  Vector2 velocity_{0};
};

}  // namespace qx
