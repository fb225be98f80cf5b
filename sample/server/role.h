#pragma once

#include <map>

#include "engine/math/vector.h"

namespace qx::server {

inline const Vector3 kSpawnPoint{3100.5f, 12, 4400.25f};

// A character. It lasts as long as the server runs.
struct Role {
  std::string id, account, name, shape_info;
  uint32_t gender = 0, shape_id = 0, weight = 0, muscle = 0;
  Vector3 position = kSpawnPoint;
  std::map<std::pair<uint32_t, uint32_t>, uint64_t> revealed_fog;  // By tile.
};

}  // namespace qx::server
