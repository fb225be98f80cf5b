/*
 * Works out each rectangle from its parent's and writes the outcome to the object's local x and y.
 * LocalRect climbs through the parents on each call, while Refresh climbs once and then hands the
 * rectangles down the tree. Place settles who wins: a local position that differs from placed_at_
 * is taken over into position_, otherwise position_ moves the object.
 */
#include "engine/canvas/ui_rect.h"

#include "engine/canvas/canvas.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(UiRect, Component) {
  type.Field("anchorMin", &UiRect::anchor_min_).Field("anchorMax", &UiRect::anchor_max_);
  type.Field("pivot", &UiRect::pivot_);
  type.Field("position", &UiRect::position_).Field("size", &UiRect::extra_size_);
  // Stored so that a clone can tell whether it was moved.
  type.Field("placedAt", &UiRect::placed_at_);
}

namespace {

Matrix4 ToScreen(const SceneObject& object) {
  const Handle<Canvas> canvas = object.GetComponentInParent<Canvas>(Inactive::Include);
  const Matrix4 world_to_screen = canvas ? canvas->WorldToScreen() : Matrix4(1);
  return world_to_screen * object.LocalToWorld();
}

}  // namespace

Rect LocalRectOf(const SceneObject* object) {
  const Handle<UiRect> rect = object ? object->GetComponent<UiRect>() : nullptr;
  return rect ? rect->LocalRect() : Rect();
}

Rect UiRect::ParentRect() const { return LocalRectOf(Object().Parent().Get()); }

Rect UiRect::RectWithin(const Rect& parent) const {
  // Anchors 0 and 1 in a parent 400 wide with an extra size of -20 give a width of 380.
  const Vector2 size = parent.Size() * (anchor_max_ - anchor_min_) + extra_size_;
  return {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
}

Vector2 UiRect::AnchorPoint(const Rect& parent) const {
  return parent.Min() + parent.Size() * glm::mix(anchor_min_, anchor_max_, pivot_);
}

Rect UiRect::LocalRect() const { return RectWithin(ParentRect()); }

void UiRect::SetSize(const Vector2& size) {
  SetExtraSize(size - ParentRect().Size() * (anchor_max_ - anchor_min_));
}

Vector2 UiRect::AnchoredPosition() const {
  const Vector2 local(Object().LocalPosition());
  // After a move by other code position_ is out of date until the next Place, so the answer then
  // comes from the object itself.
  return local == placed_at_ ? position_ : local - AnchorPoint(ParentRect());
}

void UiRect::SetAnchoredPosition(const Vector2& position) {
  // Takes the present spot as its own, or Place would see a foreign move and overwrite the new
  // position.
  placed_at_ = Vector2(Object().LocalPosition());
  position_ = position;
  Place(ParentRect());
}

void UiRect::SetExtraSize(const Vector2& size) {
  extra_size_ = size;
  Refresh();
}

void UiRect::SetAnchors(const Vector2& min, const Vector2& max) {
  anchor_min_ = min;
  anchor_max_ = max;
  Refresh();
}

void UiRect::SetPivot(const Vector2& pivot) {
  pivot_ = pivot;
  Refresh();
}

Vector2 UiRect::ScreenToLocal(const Vector2& screen) const {
  const Vector2 local = Unproject(ToScreen(Object()), screen);
  return IsFinite(local) ? local : Vector2(0);
}

Vector3 UiRect::ScreenToWorld(const Vector2& screen) const {
  return Object().TransformPoint(Vector3(ScreenToLocal(screen), 0));
}

Vector2 UiRect::LocalToScreen(const Vector2& local) const {
  return Vector2(MultiplyPoint(ToScreen(Object()), Vector3(local, 0)));
}

Rect UiRect::Place(const Rect& parent) {
  const Vector3 local = Object().LocalPosition();
  const Vector2 anchor = AnchorPoint(parent);
  // Compared exactly, as placed_at_ holds the very value that was written or read last. A wanted
  // place that is not finite is never written, and the object stays where it was.
  if (Vector2(local) != placed_at_) {
    placed_at_ = Vector2(local);
    position_ = placed_at_ - anchor;
  } else if (const Vector2 wanted = anchor + position_; wanted != placed_at_ && IsFinite(wanted)) {
    placed_at_ = wanted;
    Object().SetLocalPosition(Vector3(wanted, local.z));
  }
  return RectWithin(parent);
}

void UiRect::Refresh() { RefreshWithin(ParentRect()); }

void UiRect::RefreshWithin(const Rect& parent) {
  const Rect own = Place(parent);
  // The descent stops at a child without a UiRect.
  for (const SceneObject* child : Object().Children()) {
    if (const Handle<UiRect> rect = child->GetComponent<UiRect>()) rect->RefreshWithin(own);
  }
}

}  // namespace qx
