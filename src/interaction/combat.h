#pragma once

// TODO(combat): these are only the members that units call. Sweeps, flight and hit shapes are missing.

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Collider;
class UnitBase;

// Sweeps a weapon's box during a swing, and reports what it meets to its owner.
class MeleeWeaponDetector : public Component {
 public:
  void BindOwner(UnitBase* owner, int index);
  void BindSkillInfo(int skill_id, int cast_index, int max_hit_count, float random_value);
  void InitDetector(int /*state_name_hash*/, float /*enable_time*/, float /*disable_time*/) {}
  void ResetDetector() {}                 // TODO(combat): stop the sweep
  void StartDetect(float /*seconds*/) {}  // TODO(combat): open a window, and sweep for the first time
  void UpdateDetect() {}                  // TODO(combat): sweep from the last position

  Handle<UnitBase> Owner;
  int Index = 0, SkillId = 0, CastIndex = 0, MaxHitCount = 0;
  float RandomValue = 0;
};

// A part of a body that weapons can hit.
class PartDescription : public Component {
 public:
  void EnablePartDescription(bool enabled, int default_layer);
  // TODO(combat): one of its sample positions, and the bounds of each action
  Vector3 RandomPartPosition() const;
  void SwitchAction(int /*action*/) {}

  int ColliderTypeID = 0;
  bool MoveCollider = false;  // It also stops movement, and so keeps its layer.
};

class BowArrowBase : public Component {
 public:
  void DestroyArrow() {}  // TODO(combat): take it out of the scene
};

// Finds the collider that the server says was hit.
struct AsyncHitSceneColliderCalculater {
  void StartCalculate() const {}  // TODO(combat): cast the ray, and call `on_complete`

  uint64_t client_object_id = 0;
  Vector3 position, direction;
  int layer = 0;
  float offset = 0;
  Callback<void(Handle<Collider>)> on_complete;
};

}  // namespace qx
