#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

// The detail of a target that is a world object of the client's own.
struct InteractiveClientObjectData {
  Vector3 ClientObjectPos;  // In server coordinates.
  uint64_t ClientObjectID = 0;
};

// The detail of a target that is a point of a building piece.
struct InteractiveBuildPieceData {
  std::string OwnerRoleID;
  int OwnerPieceID = 0, PointID = 0;
  Handle<SceneObject> PiecePointTransform;
};

// One interaction target, as the monitoring reports it. Scripts hold it by reference.
// TODO(interaction): nothing fills these yet: the monitoring that chooses targets, and the
// LuaInteractiveMonitor facade through which scripts drive it, are missing.
struct InteractiveMonitorData {
  int InteractiveType = 0;
  std::string InteractiveMonitorDataGuid;
  Handle<SceneObject> MonitorDataObj;
  std::string UnitGuid;
  uint64_t UnitDigGuid = 0;
  std::shared_ptr<InteractiveClientObjectData> ClientObjectData;  // Of a world object; else none.
  std::shared_ptr<InteractiveBuildPieceData> BuildPieceData;      // Of a building point; else none.
};

}  // namespace qx
