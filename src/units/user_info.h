#pragma once

namespace qx {

struct UserInfo {
  // The role in play, which is also the guid of the local player's unit. Empty until one is chosen.
  static inline std::string RoleId;

  static void UpdateRoleId(std::string role_id) { RoleId = std::move(role_id); }
};

}  // namespace qx
