#pragma once

#include <map>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace qx {

class BoxCollider;

// A spot on a body part that takes a different part id when it is hit.
struct WeaknessInfo {
  int ColliderTypeID = 0;
  Vector3 Position;  // In the part object's own space.
  float Radius = 0;  // Metres, in the world.
};

// The shape of a body part while its unit does one action.
struct PartBoundsInfo {
  int ActionValue = 0;
  Bounds BoxCollider;  // Its extents become the collider's size.
  Bounds AccuracyBounds;
};

// A part of a body that weapons can hit, on the object of its collider inside a unit's model. It names the
// part for the scripts, moves a raw hit onto one of its samples, knows its weak points and the region in
// which an arrow counts, and changes shape with the unit's action.
class PartDescription : public Component {
 public:
  // One of its samples at random, in world space; its object's origin without any.
  Vector3 RandomPartPosition() const;
  // The sample nearest to a world position, in world space (the first of equals); the position itself
  // without any.
  Vector3 GetNearestPosition(const Vector3& position) const;
  // The nearest weak point whose radius reaches the world position, or null.
  const WeaknessInfo* GetWeaknessInfo(const Vector3& position) const;
  // Takes the shape stored for that action, if there is one. The first entry of an action counts.
  void SwitchAction(int action);
  void CheckActionPartBoundsInfoMap();
  void CheckBindedCollider();
  // A part whose collider does not move with the model also takes `default_layer`, whether it is switched
  // on or off.
  void EnablePartDescription(bool enabled, int default_layer);
  // Whether a world position lies within the accuracy region; an empty region limits nothing.
  bool CheckAccuracyBounds(const Vector3& position, const Quaternion& rotation);

  int ColliderTypeID = 0;
  std::vector<Vector3> Positions;  // Local.
  Handle<BoxCollider> BindCollider;
  Bounds AccuracyBounds;  // Local.
  std::vector<PartBoundsInfo> ActionPartBoundsInfos;
  std::vector<WeaknessInfo> WeaknessInfos;
  bool MoveCollider = false;
  std::map<int, PartBoundsInfo> ActionPartBoundsInfoMap;
};

}  // namespace qx
