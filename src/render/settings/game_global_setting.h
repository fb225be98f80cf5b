#pragma once

#include "engine/math/vector.h"

namespace qx {

// TODO(render): these are only the members that units use, and the distances do not follow the settings yet.
class GameGlobalSetting {
 public:
  // The local player, in client coordinates.
  static inline bool PlayerPositionUpdated = false, PlayerMoveing = false;
  static inline Vector3 PlayerPosition{0, 0, 0}, PlayerDirection{0, 0, 0};

  // The squared distances up to which units show levels of detail 0, 1 and 2.
  static inline Vector3 CharactorLODDistance2{25 * 25, 50 * 50, 100 * 100};
  static inline Vector3 MonsterLODDistance2{25 * 25, 50 * 50, 100 * 100};
};

}  // namespace qx
