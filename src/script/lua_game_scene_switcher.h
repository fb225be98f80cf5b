#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/math/vector.h"

namespace qx {

// How the scripts change scenes and enter the world.
struct LuaGameSceneSwitcher {
  using ArenaSceneOnActiveEventHandler = Callback<void(Vector3 position)>;

  // Every switch begins with this, so that streaming stays off until the scripts name a map again.
  static void LeaveMap();
  // Streams the world in around `pos`, in server coordinates. `onActive` then gets that point, lifted to the
  // ground if the ground is higher.
  static void PrepearInitSubScenes(std::string mapName, Vector3 dir, Vector3 pos,
                                   ArenaSceneOnActiveEventHandler onActive);
};

void BindGameSceneSwitcher();

}  // namespace qx
