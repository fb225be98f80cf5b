#pragma once

#include <climits>
#include <string>

#include "engine/base/handle.h"
#include "engine/math/vector.h"

namespace qx {

class Collider;
class SceneObject;

// The kinds of things that can be offered for interaction, as InteractiveGetObjectType gives them. Each kind
// but the scene object also implements the detail interface that identifies it to the scripts.
struct InteractiveObjectType {
  static constexpr int Unit = 0;           // InteractiveUnitDataInterface
  static constexpr int ClientObject = 1;   // InteractiveClientObjectDataInterface
  static constexpr int SceneObject = 3;    // none; only the focus ray finds it
  static constexpr int BuildingPoint = 4;  // InteractiveBuildPieceDataInterface
};

// Monitor types are shared with the scripts and the game tables. These are the client's own.
struct InteractiveMonitorTypes {
  static constexpr int Unresolved = INT_MIN;      // Not looked up yet.
  static constexpr int OtherCharacter = 9999;     // Another player's character.
  static constexpr int DyingCharacter = 9998;     // Another player's character while it is dying.
  static constexpr int LocalCharacter = INT_MAX;  // The local player himself.
};

// Something near the local player that he may be offered to use. Every implementation is Tracked, so that a
// Handle<InteractiveInterface> can remember one.
class InteractiveInterface {
 public:
  virtual ~InteractiveInterface() = default;

  virtual int InteractiveGetObjectType() const = 0;
  // In client coordinates.
  virtual Vector3 InteractiveGetPos() const = 0;
  virtual int InteractiveGetLayer() const = 0;
  // Its own collider, which never blocks the view of it; none if it has none.
  virtual Handle<Collider> InteractiveGetCollider() const = 0;
  // The object that the scripts work on.
  virtual Handle<SceneObject> InteractiveGetMainObj() const = 0;
  // Which monitors watch it: compared with a sector monitor's detection type.
  virtual int InteractiveGetMonitorType() = 0;
  // Whether a unit or a building point may be a candidate at all.
  virtual bool InteractiveIsCanInteractive() const = 0;

  // Set by the first monitor that takes it as its focus in a pass, and cleared when it becomes the focus.
  bool InteractiveFocusIsSelected = false;
};

class InteractiveUnitDataInterface {
 public:
  virtual ~InteractiveUnitDataInterface() = default;

  virtual const std::string& InteractiveUnitDataGetGuid() const = 0;
  virtual uint64_t InteractiveUnitDataGetDigGuid() const = 0;
};

// Of one of the massed instances of the world, become an object of its own.
class InteractiveClientObjectDataInterface {
 public:
  virtual ~InteractiveClientObjectDataInterface() = default;

  virtual int InteractiveGetClientObjectType() const = 0;
  virtual int InteractiveGetClientObjectAssetType() const = 0;
  virtual uint16_t InteractiveGetClientObjectHash() const = 0;
  virtual uint64_t InteractiveGetClientObjecClientID() const = 0;
  // The row of the world-unit table, 0 if it has none.
  virtual int InteractiveGetStdWorldUnitID() const = 0;
};

// Of an interaction point of a placed building piece, such as the handle of a door.
class InteractiveBuildPieceDataInterface {
 public:
  virtual ~InteractiveBuildPieceDataInterface() = default;

  virtual const std::string& InteractiveBuildPieceGetRoleID() const = 0;
  virtual int InteractiveBuildPieceGetPieceID() const = 0;
  virtual int InteractiveBuildPieceGetPointID() const = 0;
  virtual Handle<SceneObject> InteractiveBuildPieceGetTransform() const = 0;
};

}  // namespace qx
