#include "engine/canvas/ui_scroll_area.h"

#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(UiScrollArea, Component) {
  type.Field("content", &UiScrollArea::content).Field("viewport", &UiScrollArea::viewport);
  type.Field("horizontal", &UiScrollArea::horizontal).Field("vertical", &UiScrollArea::vertical);
}

UiRect& UiScrollArea::ViewRect() const { return viewport ? *viewport : Object().GetOrAddComponent<UiRect>(); }

Rect UiScrollArea::ContentInView() const {
  if (!content) return {};
  const SceneObject& view = ViewRect().Object();
  const Rect own = content->LocalRect();
  const Matrix4 to_view = view.WorldToLocal() * content->Object().LocalToWorld();
  const Vector2 a(MultiplyPoint(to_view, Vector3(own.Min(), 0)));
  const Vector2 b(MultiplyPoint(to_view, Vector3(own.Max(), 0)));
  const Vector2 min = glm::min(a, b), max = glm::max(a, b);
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

Vector2 UiScrollArea::NormalizedPosition() const {
  const Rect view = ViewRect().LocalRect(), inner = ContentInView();
  Vector2 result;
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = inner.Size()[axis] - view.Size()[axis];
    if (hidden <= 0) {
      result[axis] = view.Min()[axis] > inner.Min()[axis] ? 1.0f : 0.0f;
    } else {
      result[axis] = (view.Min()[axis] - inner.Min()[axis]) / hidden;
    }
  }
  return result;
}

void UiScrollArea::SetNormalizedPosition(const Vector2& position) {
  SetAxis(0, position.x);
  SetAxis(1, position.y);
}

void UiScrollArea::SetAxis(int axis, float position) {
  if (!content || !std::isfinite(position)) return;
  const Rect view = ViewRect().LocalRect(), inner = ContentInView();
  const float hidden = inner.Size()[axis] - view.Size()[axis];
  const float shift = view.Min()[axis] - position * hidden - inner.Min()[axis];
  if (std::abs(shift) < 0.01f) return;
  Vector2 anchored = content->AnchoredPosition();
  anchored[axis] += shift;
  content->SetAnchoredPosition(anchored);
}

Vector2 UiScrollArea::PointerInContentParent(const Vector2& screen) const {
  const Handle<SceneObject> parent = content->Object().Parent();
  const Handle<UiRect> space = parent ? parent->GetComponent<UiRect>() : nullptr;
  return (space ? *space : ViewRect()).ScreenToLocal(screen);
}

void UiScrollArea::OnBeginDrag(PointerEvent& event) {
  dragging_ = content && (horizontal || vertical);
  if (!dragging_) return;
  // From the press, so that the content keeps to the finger over the way that it took to become a drag.
  drag_pointer_ = PointerInContentParent(event.press_position);
  drag_content_ = content->AnchoredPosition();
}

void UiScrollArea::OnDrag(PointerEvent& event) {
  if (!dragging_ || !content) return;
  const Vector2 moved = PointerInContentParent(event.position) - drag_pointer_;
  Vector2 anchored = content->AnchoredPosition();
  if (horizontal) anchored.x = drag_content_.x + moved.x;
  if (vertical) anchored.y = drag_content_.y + moved.y;
  content->SetAnchoredPosition(anchored);
  Clamp();
}

void UiScrollArea::OnEndDrag(PointerEvent&) { dragging_ = false; }

void UiScrollArea::Clamp() {
  const Rect view = ViewRect().LocalRect(), inner = ContentInView();
  Vector2 shift(0);
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    const float min = inner.Min()[axis], max = inner.Max()[axis];
    if (inner.Size()[axis] <= view.Size()[axis]) {
      // A short content stays at its start: the left edge, or the top.
      shift[axis] = axis == 0 ? view.Min().x - min : view.Max().y - max;
    } else if (min > view.Min()[axis]) {
      shift[axis] = view.Min()[axis] - min;
    } else if (max < view.Max()[axis]) {
      shift[axis] = view.Max()[axis] - max;
    }
  }
  if (shift != Vector2(0)) content->SetAnchoredPosition(content->AnchoredPosition() + shift);
}

void UiScrollArea::LateUpdate() {
  const Rect view = ViewRect().LocalRect(), inner = ContentInView();
  if (view == last_view_ && inner == last_content_) return;
  last_view_ = view;
  last_content_ = inner;
  on_value_changed.FireGuarded(NormalizedPosition());
}

}  // namespace qx
