/*
 * Keeps one process-wide record of the player's server, role and place, refreshed in place on each
 * request, so a reference kept from an earlier call shows the later values.
 */
#include "sdk/analytics/role_info.h"

#include "core/global_config.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"
#include "units/user_info.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

const RoleInfo& RoleInfo::GetCurrentRoleInfo() {
  static RoleInfo& info = *new RoleInfo;
  info.ServerID = LoginModel::GetCurrentServerId();
  info.RoleID = UserInfo::RoleId;
  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  info.RoleDigID = player ? player->GetDigGuid() : 0;
  // Both branches set or clear the three validity flags together, so the zero position given when
  // there is no local player is marked as not real.
  player ? info.SetPosition(player->ClientPosition(), player->Position()) : info.ResetPosition();
  return info;
}

void RoleInfo::SetPosition(const Vector3& clientPosition, const Vector3& serverPosition) {
  ClientPosition = clientPosition;
  Position = serverPosition;
  TileIndex = SubSceneManager::GetTerrainXZIndex(serverPosition);
  ClientPositionIsValid = PositionIsValid = TileIndexIsValid = true;
}

void RoleInfo::ResetPosition() {
  ClientPosition = Position = kZero;
  TileIndex = {};
  ClientPositionIsValid = PositionIsValid = TileIndexIsValid = false;
}

}  // namespace qx
