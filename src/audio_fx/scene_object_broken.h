#pragma once

#include "engine/math/vector.h"
#include "engine/scene/scene_object.h"

namespace qx {

class Collider;
class UnitBase;

// Hands the scripts' hits and explosions to the massed instance that an object or a unit's model stands for.
// Positions are in server coordinates.
class SceneObjectBroken {
 public:
  static void BrokenObj(Handle<SceneObject> sceneObj, Handle<Collider> collider, const Vector3& position,
                        const Vector3& normal, float amplitude, float fractureAmplitude);
  // Fells it; at once, without physics, if `immediate`.
  static void ExplodeObj(Handle<SceneObject> sceneObj, bool immediate);
  // Both wait for the unit's model.
  static void BrokenUnit(UnitBase* unit, const Vector3& position, const Vector3& normal, float amplitude,
                         float fractureAmplitude);
  static void ExplodeUnit(UnitBase* unit);
};

}  // namespace qx
