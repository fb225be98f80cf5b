#pragma once

#include "engine/math/vector.h"

namespace qx {

// Streams the world's tiles around the player.
//
// The server, the tile grid and all stored data use server coordinates. The scene uses client coordinates,
// whose origin is near the player so that single precision is enough. A height is the same in both.
//
// TODO(world): this has only the conversion. There are no tiles yet, so the three lookups find none.
class SubSceneManager {
 public:
  static Vector3 ServerToClientPosition(const Vector3& position) { return position - DynamicWorldCenter; }
  static Vector3 ClientToServerPosition(const Vector3& position) { return position + DynamicWorldCenter; }

  // These take server positions.
  static bool IsSubSceneLoaded(const Vector3& /*position*/) { return false; }
  static std::optional<int> SampleTerrainType(const Vector3& /*position*/) { return std::nullopt; }
  // The position's own height where no tile is loaded.
  static float SampleSubSceneTerrainHeight(const Vector3& position) { return position.y; }

  static inline Vector3 DynamicWorldCenter{0, 0, 0};
};

struct GroundSample {
  float height = 0;
  Vector3 normal = kUp;
  bool found = false;
};

struct SubSceneManagerExtension {
  static int SampleGroundHeightLayerMask();
  // By rays from just above the position. If they hit nothing, the height is the position's own or else 0.
  static GroundSample SampleSubSceneHeightByRay(const Vector3& position, bool use_own_height, int layers,
                                                bool is_server_position);
  // The higher of the terrain and of what the rays find, at a server position.
  static float SampleSubSceneMoveHeight(const Vector3& position, int ignored_layer);
};

}  // namespace qx
