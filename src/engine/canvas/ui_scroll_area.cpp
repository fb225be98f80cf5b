#include "engine/canvas/ui_scroll_area.h"

#include "engine/base/time.h"
#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(UiScrollArea, Component) {
  type.Field("content", &UiScrollArea::content).Field("viewport", &UiScrollArea::viewport);
  type.Field("horizontal", &UiScrollArea::horizontal).Field("vertical", &UiScrollArea::vertical);
  type.Field("inertia", &UiScrollArea::inertia).Field("decelerationRate", &UiScrollArea::decelerationRate);
}

namespace {

// How far back a flick's speed is measured. A finger that rests this long before it lifts throws nothing.
constexpr double kFlickWindow = 0.1;  // Seconds.
// Below this a flick has come to rest.
constexpr float kRestingSpeed = 1;  // Units a second.

}  // namespace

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
  velocity_[axis] = 0;  // Whoever places the content takes it over from a flick.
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
  velocity_ = Vector2(0);
  sample_count_ = 0;
  dragging_ = content && (horizontal || vertical);
  if (!dragging_) return;
  // From the press, so that the content keeps to the finger over the way that it took to become a drag.
  drag_pointer_ = PointerInContentParent(event.press_position);
  drag_content_ = content->AnchoredPosition();
  RecordSample();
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

void UiScrollArea::OnEndDrag(PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  velocity_ = inertia && content ? FlickVelocity() : Vector2(0);
}

void UiScrollArea::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2(0);
}

void UiScrollArea::RecordSample() {
  if (!content) return;
  samples_[next_sample_] = {Time::UnscaledNow(), content->AnchoredPosition()};
  next_sample_ = (next_sample_ + 1) % kSamples;
  sample_count_ = std::min(sample_count_ + 1, kSamples);
}

// From the oldest place of the last moments to where the content is now. Slow frames stretch the moments, so
// that one frame's move still counts.
Vector2 UiScrollArea::FlickVelocity() const {
  const double now = Time::UnscaledNow();
  const double window = std::max(kFlickWindow, 1.5 * static_cast<double>(Time::UnscaledDelta()));
  const Sample* oldest = nullptr;
  for (int i = 1; i <= sample_count_; ++i) {
    const Sample& sample = samples_[(next_sample_ - i + kSamples) % kSamples];
    if (now - sample.time > window) break;
    oldest = &sample;
  }
  if (!oldest || now - oldest->time < 1e-4) return Vector2(0);
  const Vector2 velocity =
      (content->AnchoredPosition() - oldest->position) / static_cast<float>(now - oldest->time);
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) return Vector2(0);
  return {horizontal ? velocity.x : 0.0f, vertical ? velocity.y : 0.0f};
}

void UiScrollArea::Coast() {
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  if (!content || velocity_ == Vector2(0)) return;
  const float delta = Time::UnscaledDelta();
  // A rate that scripts set out of range, or to no number, is held to its bounds, or stops the flick.
  const float rate = std::isfinite(decelerationRate) ? std::clamp(decelerationRate, 0.0f, 1.0f) : 0.0f;
  velocity_ *= std::pow(rate, delta);
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(velocity_[axis]) < kRestingSpeed) velocity_[axis] = 0;
  }
  if (velocity_ == Vector2(0)) return;
  content->SetAnchoredPosition(content->AnchoredPosition() + velocity_ * delta);
  // An end stops the flick on its axis.
  const Vector2 shift = Clamp();
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(shift[axis]) > 1e-3f) velocity_[axis] = 0;
  }
}

Vector2 UiScrollArea::Clamp() {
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
  return shift;
}

void UiScrollArea::LateUpdate() {
  if (dragging_) {
    RecordSample();
  } else {
    Coast();
  }
  const Rect view = ViewRect().LocalRect(), inner = ContentInView();
  if (view == last_view_ && inner == last_content_) return;
  last_view_ = view;
  last_content_ = inner;
  on_value_changed.FireGuarded(NormalizedPosition());
}

}  // namespace qx
