#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace qx {

// What a TweenAnimation carries its object to.
enum class TweenKind {
  LocalMove,    // `to` is a local position.
  LocalRotate,  // `to` is local Euler angles, taken the short way.
  Scale,        // `to` is a local scale.
  Fade,         // `to.x` is the alpha of the object's UiGroup.
  Colour,       // `to` is the colour of the object's UiGraphic.
};

// A tween set up in content, played by id. It remembers where its object stood when it first played, so that
// it can start again from there, or go back there.
class TweenAnimation : public Component {
 public:
  void Play();
  // From the remembered start, as if never played.
  void Restart();
  // Back to the start, and stopped.
  void Rewind();

  void OnStart() override;
  void OnDisable() override;

  std::string id;
  TweenKind kind = TweenKind::LocalMove;
  Vector4 to;
  float duration = 1;  // Seconds.
  float delay = 0;     // Seconds.
  Ease ease = Ease::OutQuad;
  bool auto_play = false;

 private:
  Vector4 Current() const;
  void Apply(const Vector4& value);

  std::optional<Vector4> start_;
  Tween::Ptr running_;
};

}  // namespace qx
