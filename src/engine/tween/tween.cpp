#include "engine/tween/tween.h"

#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/canvas/ui_rect.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

std::vector<Tween::Ptr>& Playing() {
  static auto& tweens = *new std::vector<Tween::Ptr>;
  return tweens;
}

// Unlike the usual interpolations these overshoot with their ease.
template <class T>
T Blend(const T& from, const T& to, float share) {
  return from * (1 - share) + to * share;
}
Quaternion Blend(const Quaternion& from, const Quaternion& to, float share) {
  return Normalized(glm::slerp(from, to, share));
}

template <class Target, class Value, class Get, class Set>
Tween::Ptr Carry(SceneObject& owner, Target& target, Get get, Set set, Value to, float seconds) {
  return Tween::Custom(
      owner, seconds,
      [=, target = Handle<Target>(target), from = std::optional<Value>()](float share) mutable {
        if (!target) return;
        if (!from) from = std::invoke(get, *target);
        std::invoke(set, *target, Blend(*from, to, share));
      });
}

}  // namespace

Tween::Ptr Tween::Position(SceneObject& object, Vector3 to, float seconds) {
  return Carry(object, object, &SceneObject::Position, &SceneObject::SetPosition, to, seconds);
}

Tween::Ptr Tween::LocalPosition(SceneObject& object, Vector3 to, float seconds) {
  return Carry(object, object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, to, seconds);
}

Tween::Ptr Tween::AnchoredPosition(UiRect& rect, Vector2 to, float seconds) {
  return Carry(rect.Object(), rect, &UiRect::AnchoredPosition, &UiRect::SetAnchoredPosition, to, seconds);
}

Tween::Ptr Tween::Rotation(SceneObject& object, Quaternion to, float seconds) {
  return Carry(object, object, &SceneObject::Rotation, &SceneObject::SetRotation, to, seconds);
}

Tween::Ptr Tween::LocalRotation(SceneObject& object, Quaternion to, float seconds) {
  return Carry(object, object, &SceneObject::LocalRotation, &SceneObject::SetLocalRotation, to, seconds);
}

Tween::Ptr Tween::Scale(SceneObject& object, Vector3 to, float seconds) {
  return Carry(object, object, &SceneObject::LocalScale, &SceneObject::SetLocalScale, to, seconds);
}

Tween::Ptr Tween::Colour(UiGraphic& graphic, Color to, float seconds) {
  const auto set = [](UiGraphic& target, const Color& color) { target.color = color; };
  return Carry(graphic.Object(), graphic, &UiGraphic::color, set, to, seconds);
}

Tween::Ptr Tween::Fade(UiGroup& group, float to, float seconds) {
  const auto set = [](UiGroup& target, float alpha) { target.alpha = alpha; };
  return Carry(group.Object(), group, &UiGroup::alpha, set, to, seconds);
}

Tween::Ptr Tween::Custom(SceneObject& owner, float seconds, Callback<void(float)> apply) {
  const Ptr tween = Playing().emplace_back(std::make_shared<Tween>());
  tween->owner_ = owner;
  tween->duration_ = seconds;
  tween->apply_ = std::move(apply);
  return tween;
}

void Tween::KillAll(const SceneObject& object) {
  for (const Ptr& tween : Playing()) {
    if (tween->owner_ == &object) tween->Kill();
  }
}

void Tween::UpdateAll() {
  // Those that a completion starts wait for the next frame.
  for (size_t i = 0, count = Playing().size(); i < count; ++i) {
    Tween& tween = *Playing()[i];
    if (!Guarded([&] { tween.Advance(); })) tween.Kill();
  }
  std::erase_if(Playing(), [](const Ptr& tween) { return !tween->IsPlaying(); });
}

void Tween::Shutdown() {
  for (const Ptr& tween : std::exchange(Playing(), {})) tween->Kill();
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = seconds;
  return *this;
}

Tween& Tween::IgnoreTimeScale() {
  unscaled_ = true;
  return *this;
}

Tween& Tween::OnComplete(Callback<void()> completion) {
  if (IsPlaying()) completions_.Add(std::move(completion));
  return *this;
}

void Tween::Kill() {
  apply_ = nullptr;
  completions_ = {};
}

void Tween::Complete() {
  if (!owner_) return Kill();
  const Event<> completions = std::exchange(completions_, {});
  std::exchange(apply_, nullptr)(1);
  completions.FireGuarded();
}

void Tween::Advance() {
  if (!owner_) return Kill();
  elapsed_ += unscaled_ ? Time::UnscaledDelta() : Time::Delta();
  const float time = elapsed_ - delay_;
  if (time < 0) return;
  if (time < duration_) return apply_(Eased(ease_, time / duration_));
  Complete();
}

}  // namespace qx
