#pragma once

#include "engine/base/handle.h"
#include "engine/math/vector.h"

namespace qx {

class Collider;
class SceneObject;

// Something near the local player that he may be offered to use.
class InteractiveInterface {
 public:
  virtual ~InteractiveInterface() = default;

  virtual int InteractiveGetObjectType() const = 0;
  // In client coordinates.
  virtual Vector3 InteractiveGetPos() const = 0;
  virtual int InteractiveGetLayer() const = 0;
  virtual Handle<Collider> InteractiveGetCollider() const = 0;
  virtual Handle<SceneObject> InteractiveGetMainObj() const = 0;
  // Which monitors watch it.
  virtual int InteractiveGetMonitorType() = 0;
  virtual bool InteractiveIsCanInteractive() const = 0;

  bool InteractiveFocusIsSelected = false;
};

class InteractiveUnitDataInterface {
 public:
  virtual ~InteractiveUnitDataInterface() = default;

  virtual const std::string& InteractiveUnitDataGetGuid() const = 0;
  virtual uint64_t InteractiveUnitDataGetDigGuid() const = 0;
};

}  // namespace qx
