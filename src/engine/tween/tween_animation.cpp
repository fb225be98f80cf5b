/*
 * Plays one property of the object towards `to` and remembers the value that it first set out
 * from. Current and Apply read and write that property as a Vector4, whatever the kind, so one
 * stored start serves them all. Play stores it once and starts a tween; Restart and Rewind write
 * it back.
 */
#include "engine/tween/tween_animation.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/math/quaternion.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_ENUM(TweenKind, {"LocalMove", TweenKind::LocalMove}, {"LocalRotate", TweenKind::LocalRotate},
        {"Scale", TweenKind::Scale}, {"Fade", TweenKind::Fade}, {"Colour", TweenKind::Colour});

QX_TYPE(TweenAnimation, Component) {
  type.Field("id", &TweenAnimation::id).Field("kind", &TweenAnimation::kind).Field("to", &TweenAnimation::to);
  type.Field("duration", &TweenAnimation::duration).Field("delay", &TweenAnimation::delay);
  type.Field("ease", &TweenAnimation::ease).Field("autoPlay", &TweenAnimation::auto_play);
}

// A missing component counts as opaque or white, and Apply then writes nothing.
Vector4 TweenAnimation::Current() const {
  SceneObject& object = Object();
  switch (kind) {
    case TweenKind::LocalMove:
      return {object.LocalPosition(), 0};
    case TweenKind::LocalRotate:
      return {object.LocalEulerAngles(), 0};
    case TweenKind::Scale:
      return {object.LocalScale(), 0};
    case TweenKind::Fade: {
      const Handle<UiGroup> group = object.GetComponent<UiGroup>();
      return {group ? group->alpha : 1, 0, 0, 0};
    }
    case TweenKind::Colour: {
      const Handle<UiGraphic> graphic = object.GetComponent<UiGraphic>();
      return graphic ? graphic->color.ToVector() : kWhite.ToVector();
    }
  }
  return {};
}

void TweenAnimation::Apply(const Vector4& value) {
  SceneObject& object = Object();
  switch (kind) {
    case TweenKind::LocalMove:
      return object.SetLocalPosition(Vector3(value));
    case TweenKind::LocalRotate:
      return object.SetLocalRotation(Euler(Vector3(value)));
    case TweenKind::Scale:
      return object.SetLocalScale(Vector3(value));
    case TweenKind::Fade:
      if (const Handle<UiGroup> group = object.GetComponent<UiGroup>()) group->alpha = value.x;
      return;
    case TweenKind::Colour:
      if (const Handle<UiGraphic> graphic = object.GetComponent<UiGraphic>())
        graphic->color = Color::FromVector(value);
      return;
  }
}

void TweenAnimation::Play() {
  if (!start_) start_ = Current();
  // Otherwise the old tween and the new would both write the property each frame.
  if (running_) running_->Kill();
  SceneObject& object = Object();
  switch (kind) {
    case TweenKind::LocalMove:
      running_ = Tween::LocalPosition(object, Vector3(to), duration);
      break;
    case TweenKind::LocalRotate:
      // From 0, 270 degrees about one axis arrive as a turn of 90 the other way.
      running_ = Tween::LocalRotation(object, Euler(Vector3(to)), duration);
      break;
    case TweenKind::Scale:
      running_ = Tween::Scale(object, Vector3(to), duration);
      break;
    default: {
      // Read now, while the tweens above read theirs at their first step: a value changed during
      // the delay is overwritten with this one.
      const Vector4 from = Current(), target = to;
      running_ =
          Tween::Custom(object, duration, [self = Handle<TweenAnimation>(this), from, target](float share) {
            if (self) self->Apply(from + (target - from) * share);
          });
    }
  }
  running_->SetEase(ease).SetDelay(delay);
}

void TweenAnimation::Restart() {
  // Comes before Play, which may read the current value as its start. Before the first Play there
  // is nothing to write.
  if (start_) Apply(*start_);
  Play();
}

void TweenAnimation::Rewind() {
  if (running_) running_->Kill();
  running_ = nullptr;
  if (start_) Apply(*start_);
}

void TweenAnimation::OnStart() {
  if (auto_play) Play();
}

void TweenAnimation::OnDisable() {
  // The property stays where it got to, and the remembered start is kept for a later Restart or
  // Rewind.
  if (running_) running_->Kill();
}

}  // namespace qx
