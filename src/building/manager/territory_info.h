#pragma once

#include <memory>
#include <string>

#include "engine/math/vector.h"

namespace qx::Building::Territory {

// A player's territory: where his base stands, in server coordinates, and how far it reaches.
class TerritoryInfo {
 public:
  std::string PlayerID;
  bool IsValid = false;
  Vector3 Origin{};
  float Range = 0;  // 0 where the level has no range.
};

// Where the territory of a player whose buildings the server reported lies, as received.
class OtherTerritoryInfo {
 public:
  OtherTerritoryInfo(std::string roleID, const Vector3& territoryPos)
      : RoleID(std::move(roleID)), TerritoryPos(territoryPos) {}

  std::string RoleID;
  Vector3 TerritoryPos{};
};

}  // namespace qx::Building::Territory
