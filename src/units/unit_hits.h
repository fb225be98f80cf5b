#pragma once

#include "engine/base/callback.h"
#include "engine/math/vector.h"

namespace qx {

class Collider;
class MeleeWeaponDetector;
class PieceBehaviour;
class SceneObject;
class AssetInstanceInfo;

// What a weapon or an arrow found, in client coordinates.
struct HitReport {
  Handle<SceneObject> hitter_object, hit_object;
  Handle<Collider> collider;
  Vector3 point, direction;
  int skill_id = 0;
  int cast_index = 0;  // Names one swing or shot.
  int hit_index = 0;
  float random_value = 0;
  bool create_item = false;
  uint64_t unique_id = 0;
};

// Lets each target pass once in a cast.
template <class Target>
class CastFilter {
 public:
  bool Admit(int cast_index, const Target& target) {
    if (std::exchange(cast_index_, cast_index) != cast_index) targets_.clear();
    if (std::ranges::find(targets_, target) != targets_.end()) return false;
    targets_.push_back(target);
    return true;
  }

 private:
  int cast_index_ = -1;
  std::vector<Target> targets_;
};

// What a unit keeps as an attacker.
struct UnitHitState {
  std::vector<Callback<void()>> HitSceneColliderCalculaterList;
  int LastCalculateHitSceneColliderFrame = 0;
  // With their weapon indexes, in the order of binding.
  std::vector<std::pair<int, Handle<MeleeWeaponDetector>>> MeleeWeaponDetectorList;

  CastFilter<Handle<SceneObject>> scene_objects;
  CastFilter<uint64_t> units, asset_instances;
  // Piece ids are unique per player only, so a piece is known by its owner's role id as well.
  CastFilter<std::pair<std::string, uint16_t>> building_pieces;
};

}  // namespace qx
