#pragma once

// TODO(combat): these are only the members that units call. The sweep, the hit order and arrows are missing.

#include "engine/math/geometry.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class BoxCollider;
class Collider;
class UnitBase;

// Sweeps a weapon's box during a swing, and reports what it meets to its owner.
class MeleeWeaponDetector : public Component {
 public:
  // Also finds the weapon's box, on this object.
  void BindOwner(UnitBase* owner, int index);
  void BindSkillInfo(int skill_id, int cast_index, int max_hit_count, float random_value);
  void InitDetector(int /*state_name_hash*/, float /*enable_time*/, float /*disable_time*/) {}
  // Closes the window. The centre of the last step stays.
  void ResetDetector();
  // Opens a window of that many seconds, with no hits counted yet, and takes the first step at once.
  void StartDetect(float seconds);
  // One step: it remembers where the box's centre is now, for the next.
  // TODO(combat): while the window is open, sweep the box from the last centre to this one, and close the
  // window once its time has passed.
  void UpdateDetect();

  // The centre of the box in world space; zero without a box.
  static Vector3 GetWeaponCenterPosition(const BoxCollider* box);

  Handle<UnitBase> Owner;
  Handle<BoxCollider> DetectCollider;
  int Index = 0, SkillId = 0, CastIndex = 0, MaxHitCount = 0;
  float RandomValue = 0;

  bool DetectorIsEnabled = false;
  float Duration = 0, Timer = 0;  // Seconds.
  int HittedCounter = 0;
  Vector3 LastBoxCenterPosition;

 private:
  // The box is looked up once, when it is first needed.
  BoxCollider* Box();
};

// The shape of a body part while its unit does one action.
struct PartBoundsInfo {
  int ActionValue = 0;
  Bounds BoxCollider;  // Its extents become the collider's size.
  Bounds AccuracyBounds;
};

// A part of a body that weapons can hit.
// TODO(combat): its weak points, the sample nearest to a hit, and the region in which arrows count.
class PartDescription : public Component {
 public:
  void EnablePartDescription(bool enabled, int default_layer);
  // One of its samples, at random, in world space; its own position without any.
  Vector3 RandomPartPosition() const;
  // Takes the shape stored for that action, if there is one. The first entry of an action counts.
  void SwitchAction(int action);

  int ColliderTypeID = 0;
  std::vector<Vector3> Positions;  // Local.
  Handle<BoxCollider> BindCollider;
  Bounds AccuracyBounds;  // Local; of no size, it limits nothing.
  std::vector<PartBoundsInfo> ActionPartBoundsInfos;
  bool MoveCollider = false;  // It also stops movement, and so keeps its layer.
};

// TODO(combat): an arrow's flight, and the hits it reports.
class BowArrowBase : public Component {
 public:
  // Takes an arrow that is stuck in a body out of the scene.
  void DestroyArrow();
};

// Finds the collider that the server says was hit.
struct AsyncHitSceneColliderCalculater {
  // Casts a ray of `offset` metres on the one layer, from that far behind the position, and hands on the
  // nearest collider that is solid, or a trigger of a tree; none if there is no such collider.
  void StartCalculate() const;

  uint64_t client_object_id = 0;
  Vector3 position, direction;  // In server coordinates; the direction need not be of unit length.
  int layer = 0;
  float offset = 0;
  Callback<void(Handle<Collider>)> on_complete;
};

}  // namespace qx
