#pragma once

#include "engine/scene/scene_object.h"

namespace qx {

// Hangs trail templates under moving objects. A stopped trail stays attached until its ribbon has faded, and
// then goes back to the resource manager's instance cache.
class TrailRendererPlayer {
 public:
  static constexpr const char* TRAIL_DEFAULT_DIRECTORY_PATH = "Particles/Particles_Common/";

  // Gives the play's id. With a duration of 0 it lasts until it is stopped.
  static int Play(const std::string& trailName, Handle<SceneObject> attachObj, float duration);
  static void Stop(int id);
};

}  // namespace qx
