#pragma once

#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace qx {

// A rectangle laid out within its parent's, which drives its object's local x and y. Moving the object by
// other means is fine: the anchored position follows.
class UiRect : public Component {
 public:
  // Around its pivot, in its object's own space.
  Rect LocalRect() const;
  Vector2 Size() const { return LocalRect().Size(); }
  void SetSize(const Vector2& size);

  // From the anchors to the pivot.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vector2& position);
  // What it measures beyond the span between its anchors; its size, where the anchors meet.
  const Vector2& ExtraSize() const { return extra_size_; }
  void SetExtraSize(const Vector2& size);
  // Shares of the parent's rectangle.
  const Vector2& AnchorMin() const { return anchor_min_; }
  const Vector2& AnchorMax() const { return anchor_max_; }
  void SetAnchors(const Vector2& min, const Vector2& max);
  // A share of its own rectangle.
  const Vector2& Pivot() const { return pivot_; }
  void SetPivot(const Vector2& pivot);

  // Between screen pixels and its own plane, whatever the mode of its canvas.
  Vector2 ScreenToLocal(const Vector2& screen) const;
  Vector3 ScreenToWorld(const Vector2& screen) const;
  Vector2 LocalToScreen(const Vector2& local) const;

  // Brings its object and those below it into place now, ahead of the frame's layout.
  void Refresh();
  // One step of that: only its own object, within the parent's rectangle. Gives its own.
  Rect Place(const Rect& parent);

  void OnEnable() override { Refresh(); }
  void OnFieldsChanged() override { Refresh(); }
  void OnHierarchyChanged() override { Place(ParentRect()); }

 private:
  friend Declaration<UiRect>;
  Rect ParentRect() const;
  Rect RectWithin(const Rect& parent) const;
  Vector2 AnchorPoint(const Rect& parent) const;
  void RefreshWithin(const Rect& parent);

  Vector2 anchor_min_{0.5f, 0.5f}, anchor_max_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 position_, extra_size_{100, 100};
  // Where it last put its object. Any other local position is someone else's wish.
  Vector2 placed_at_;
};

// The rectangle of the object's UiRect in its own space; empty for no object or one without a UiRect.
Rect LocalRectOf(const SceneObject* object);

}  // namespace qx
