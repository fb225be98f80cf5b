/*
 * Ties tweens to the frame loop and exposes them to Lua: one function adds the per-frame update
 * and the shutdown call, then binds the two enums and two classes under the names that scripts
 * use.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/lua/binder.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"

namespace qx {

void RegisterTween() {
  FrameLoop::On(Stage::Update).Add(&Tween::UpdateAll);
  FrameLoop::On(Stage::Shutdown).Add(&Tween::Shutdown);

  lua::Enum<Ease>("Ease");
  // The strings are what scripts depend on, so a C++ method can be renamed freely while its string
  // stays: `Colour` is reached as "Color".
  lua::Class<Tween>("Tween")
      .Static("Position", &Tween::Position)
      .Static("LocalPosition", &Tween::LocalPosition)
      .Static("AnchoredPosition", &Tween::AnchoredPosition)
      .Static("Rotation", &Tween::Rotation)
      .Static("LocalRotation", &Tween::LocalRotation)
      .Static("Scale", &Tween::Scale)
      .Static("Color", &Tween::Colour)
      .Static("Fade", &Tween::Fade)
      .Static("Text", &Tween::Text)
      .Static("Custom", &Tween::Custom)
      .Static("KillAll", &Tween::KillAll)
      .Method("SetEase", &Tween::SetEase)
      .Method("SetDelay", &Tween::SetDelay)
      .Method("IgnoreTimeScale", &Tween::IgnoreTimeScale)
      .Method("OnComplete", &Tween::OnComplete)
      .Method("OnUpdate", &Tween::OnUpdate)
      .Method("Kill", &Tween::Kill)
      .Method("Complete", &Tween::Complete)
      .Property("isPlaying", &Tween::IsPlaying);
  lua::Enum<TweenKind>("TweenKind");
  // Nothing static is bound here, unlike for Tween, so these entries only drive an animation that
  // a script already holds.
  lua::Class<TweenAnimation>("TweenAnimation")
      .Method("Play", &TweenAnimation::Play)
      .Method("Restart", &TweenAnimation::Restart)
      .Method("Rewind", &TweenAnimation::Rewind);
}

}  // namespace qx
