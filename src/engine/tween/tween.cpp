/*
 * Runs tweens from one shared list, which holds a reference to each until it has ended. The
 * factories wrap a setter, or a text, in a callback that takes the eased share, and Custom puts it
 * in the list. UpdateAll then advances the tweens: past its delay a tween applies its share and
 * tells its listeners, and at its duration it completes. An empty callback is what marks a tween
 * as ended.
 */
#include "engine/tween/tween.h"

#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

std::vector<Tween::Ptr>& Playing() {
  // Never destroyed, so its tweens are not torn down among the other statics at exit.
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
  // The start value is read at the first step, not here, so a delayed tween sets out from wherever
  // its target is once the delay is over. The target has a handle of its own because it may be a
  // component that goes before its owner.
  return Tween::Custom(
      owner, seconds,
      [=, target = Handle<Target>(target), from = std::optional<Value>()](float share) mutable {
        if (!target) return;
        if (!from) from = std::invoke(get, *target);
        std::invoke(set, *target, Blend(*from, to, share));
      });
}

// The characters of a text, each with the markup that comes before it when tags count as nothing.
std::vector<std::string> Pieces(std::string_view text, bool rich_text) {
  std::vector<std::string> pieces;
  std::string pending;
  while (!text.empty()) {
    if (rich_text && text.front() == '<') {
      // A '<' that no '>' follows is not a tag and counts as a character.
      if (const size_t end = text.find('>'); end != std::string_view::npos) {
        pending += text.substr(0, end + 1);
        text.remove_prefix(end + 1);
        continue;
      }
    }
    const std::string_view rest = text;
    TakeCodePoint(text);
    pending += rest.substr(0, rest.size() - text.size());
    pieces.push_back(std::exchange(pending, {}));
  }
  // Tags with no character after them, such as one that closes the text, become a last piece of
  // their own.
  if (!pending.empty()) pieces.push_back(std::move(pending));
  return pieces;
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

Tween::Ptr Tween::Text(UiText& text, std::string to, float seconds, bool rich_text) {
  // Both texts are split now, so a change made to the text during the tween is overwritten.
  const std::vector<std::string> pieces = Pieces(to, rich_text);
  // The old text's characters are never markup: what is left of them shows as it is.
  std::vector<std::string> old;
  for (std::string_view rest = text.text; !rest.empty();) {
    const std::string_view from = rest;
    TakeCodePoint(rest);
    old.emplace_back(from.substr(0, from.size() - rest.size()));
  }
  return Custom(text.Object(), seconds,
                [target = Handle<UiText>(text), pieces, old, to = std::move(to)](float share) {
                  if (!target) return;
                  if (share >= 1) {
                    target->text = to;
                    return;
                  }
                  // With 4 pieces a share of 0.6 shows 2, and the old text goes on from its third
                  // character. The clamp is there for eases that dip below 0, as a size_t cannot
                  // hold a negative number.
                  const size_t shown =
                      static_cast<size_t>(std::clamp(share, 0.0f, 1.0f) * static_cast<float>(pieces.size()));
                  std::string written;
                  for (size_t i = 0; i < shown; ++i) written += pieces[i];
                  for (size_t i = shown; i < old.size(); ++i) written += old[i];
                  target->text = std::move(written);
                });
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
    // A callback that starts a tween may move the list's storage, but not the tween that this
    // refers to.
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

Tween& Tween::OnUpdate(Callback<void(float)> update) {
  if (IsPlaying()) updates_.Add(std::move(update));
  return *this;
}

void Tween::Kill() {
  apply_ = nullptr;
  completions_ = {};
  updates_ = {};
}

void Tween::Complete() {
  if (!owner_) return Kill();
  // The callbacks are moved out before any runs, so the tween already counts as ended inside them,
  // and a Kill from one does not silence the rest. The order is the final value, the updates, then
  // the completions.
  const Event<> completions = std::exchange(completions_, {});
  const Event<float> updates = std::exchange(updates_, {});
  std::exchange(apply_, nullptr)(1);
  updates.FireGuarded(1.0f);
  completions.FireGuarded();
}

void Tween::Advance() {
  if (!owner_) return Kill();
  elapsed_ += unscaled_ ? Time::UnscaledDelta() : Time::Delta();
  // With a delay of 0.5 and a duration of 2, an elapsed 1.5 gives a time of 1, half the way, which
  // OutQuad turns into a share of 0.75.
  const float time = elapsed_ - delay_;
  if (time < 0) return;
  // Tested before the division, so a duration of 0 completes at the first step after the delay.
  if (time >= duration_) return Complete();
  const float share = Eased(ease_, time / duration_);
  apply_(share);
  updates_.FireGuarded(share);
}

}  // namespace qx
