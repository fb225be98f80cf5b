#pragma once

#include <string>

#include "engine/math/vector.h"

namespace qx {

// Who is playing, and where: what every event's header tells.
struct RoleInfo {
  // The one shared record, refreshed from its sources.
  static const RoleInfo& GetCurrentRoleInfo();

  void SetPosition(const Vector3& clientPosition, const Vector3& serverPosition);
  void ResetPosition();

  std::string RoleID;
  uint64_t RoleDigID = 0;
  int ServerID = 0, ServerLine = 1;
  Vector3 ClientPosition, Position;
  Vector2Int TileIndex;
  bool ClientPositionIsValid = false, PositionIsValid = false, TileIndexIsValid = false;
};

}  // namespace qx
