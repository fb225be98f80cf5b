#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/callback.h"
#include "engine/base/handle.h"

namespace qx {

class SceneObject;
class UIAnimationController;
class UIAnimationPlayer;

using UIAnimationPlayedEventHandler = Callback<void(std::shared_ptr<UIAnimationPlayer>, const std::string&)>;

// How scripts and widgets play a named animation on a UI object: through the controller on the object or
// the nearest one above it, or else the first one below it.
struct LuaUIAnimationPlayer {
  // False, and nothing played, without an object, a name or a controller; else the controller's answer. A
  // duration of -1 takes the animation's own.
  static bool PlayAnimation(Handle<SceneObject> uiObj, const std::string& animationName,
                            UIAnimationPlayedEventHandler onPlayed, std::optional<float> durationTime,
                            std::optional<bool> onResetIsCallBack);
  // The animation "<name>_complete", for its own duration.
  static void PlayToComplete(Handle<SceneObject> uiObj, const std::string& animationName);
  // A controller above wins over one below, so that a panel's animation is not taken for a child widget's.
  static Handle<UIAnimationController> GetAnimationController(Handle<SceneObject> uiObj);
  // Logs an error when the object carries a controller but is not shown, since nothing would play there.
  static void CheckAndDebugError(Handle<SceneObject> uiObj);
};

}  // namespace qx
