#pragma once

#include "engine/base/event.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/tween/ease.h"

namespace qx {

class SceneObject;
class UiGraphic;
class UiGroup;
class UiRect;
class UiText;

// Carries one property from the value that it has when the tween starts to another. It runs by itself, after
// the components' updates, and ends silently if its target is destroyed.
//
//   Tween::Scale(model, kOne, 0.5f)->SetEase(Ease::OutBack).OnComplete({this, &Viewer::Settled});
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Ptr = std::shared_ptr<Tween>;

  static Ptr Position(SceneObject& object, Vector3 to, float seconds);
  static Ptr LocalPosition(SceneObject& object, Vector3 to, float seconds);
  static Ptr AnchoredPosition(UiRect& rect, Vector2 to, float seconds);
  static Ptr Rotation(SceneObject& object, Quaternion to, float seconds);
  static Ptr LocalRotation(SceneObject& object, Quaternion to, float seconds);
  static Ptr Scale(SceneObject& object, Vector3 to, float seconds);
  static Ptr Colour(UiGraphic& graphic, Color to, float seconds);
  static Ptr Fade(UiGroup& group, float to, float seconds);
  // Writes `to` over the text that it has, a character at a time from the left. With `rich_text` a markup tag
  // comes whole, with the character after it.
  static Ptr Text(UiText& text, std::string to, float seconds, bool rich_text = true);
  // Anything else: `apply` gets the eased share of the way, for as long as `owner` lives.
  static Ptr Custom(SceneObject& owner, float seconds, Callback<void(float)> apply);

  // Those of the object and of its components.
  static void KillAll(const SceneObject& object);
  static void UpdateAll();
  static void Shutdown();

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& IgnoreTimeScale();
  Tween& OnComplete(Callback<void()> completion);
  // After each step, with the eased share of the way.
  Tween& OnUpdate(Callback<void(float)> update);

  bool IsPlaying() const { return static_cast<bool>(apply_); }
  // Stops where it is, without its completions.
  void Kill();
  // Jumps to the end.
  void Complete();

 private:
  void Advance();

  Handle<SceneObject> owner_;
  Callback<void(float)> apply_;
  Event<> completions_;
  Event<float> updates_;
  Ease ease_ = Ease::OutQuad;
  float duration_ = 0, delay_ = 0, elapsed_ = 0;
  bool unscaled_ = false;
};

}  // namespace qx
