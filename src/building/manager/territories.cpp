/*
 * Keeps a record of each player's territory, keyed by player ID, and the effects that hang on it:
 * hidden vegetation, the halo and the territory piece's model. Origins are stored in server
 * coordinates and converted only when they are handed to rendering or to the builder. Territories
 * of other players' reported buildings sit in a separate list, OtherTerritoryList, which the
 * functions on TerritoryInfos do not read.
 */
#include "building/build_manager.h"
#include "building/builder/builder_behaviour.h"
#include "core/log_subsystem.h"
#include "render/instances/eliminate/eliminate_render_manager.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx::Building::Manager {

namespace {

constexpr int32_t kNormalPiece = 1, kTerritoryPiece = 2;  // The system types that the server's pieces carry.

}  // namespace

// Creates the record on first use and overwrites it afterwards, so repeated calls for one player
// are harmless. The map entry owns the returned object; don't keep the pointer past
// RemoveTerritory.
TerritoryInfo* BuildManager::UpdateTerritory(const std::string& playerID, bool isValid, const Vector3& origin,
                                             int level, bool isView) {
  std::shared_ptr<TerritoryInfo>& territory = TerritoryInfos[playerID];
  if (!territory) territory = std::make_shared<TerritoryInfo>();
  const float* range = FindValue(TerritoryRangeConfigs, level);
  territory->PlayerID = playerID;
  territory->IsValid = isValid;
  territory->Origin = origin;
  territory->Range = range ? *range : 0;
  // Vegetation is hidden where a base is in view, even before its territory is settled.
  if (isView) {
    // Registered under the player ID, the same key by which RemoveTerritory takes it away again.
    AssetInstanceEliminateRenderManager::UpdateAssetInstanceEliminateRender(
        playerID, SubSceneManager::ServerToClientPosition(origin),
        {territory->Range, territory->Range, territory->Range});
  }
  return territory.get();
}

void BuildManager::UpdateTerritoryInfo(const std::string& playerID, bool valid, float originX, float originY,
                                       float originZ, int level, const std::vector<int>* pieceIDs,
                                       const std::vector<int>* groupIDS) {
  // Passing false for isView means this path updates the record but hides no vegetation.
  UpdateTerritory(playerID, valid, {originX, originY, originZ}, level, false);
  // The pools are the local player's: only his own territory is told this way.
  if (pieceIDs) {
    for (const int id : *pieceIDs) PushID(&PieceIDList, static_cast<uint32_t>(id));
  }
  if (groupIDS) {
    for (const int id : *groupIDS) PushID(&GroupIDList, static_cast<uint32_t>(id));
  }
}

void BuildManager::RemoveTerritory(const std::string& playerID) {
  if (!TerritoryInfos.contains(playerID)) return;
  // The local player's record stays, and only his vegetation entry is removed below.
  if (!IsLocalPlayer(playerID)) TerritoryInfos.erase(playerID);
  AssetInstanceEliminateRenderManager::RemoveAssetInstanceEliminateRender(playerID);
}

TerritoryInfo* BuildManager::GetTerritoryInfo(const std::string& playerID) {
  const std::shared_ptr<TerritoryInfo>* territory = FindValue(TerritoryInfos, playerID);
  return territory ? territory->get() : nullptr;
}

Vector3 BuildManager::GetTerritoryOrigin(const std::string& playerID) {
  const TerritoryInfo* territory = GetTerritoryInfo(playerID);
  // An unknown player, an invalid territory and one that really lies at zero all give kZero, so
  // the result alone can't tell them apart.
  return territory && territory->IsValid ? territory->Origin : kZero;
}

void BuildManager::SetTerritoryHalo(const Vector2& range, const Vector3& center, const Color& color) {
  Builder::BuilderBehaviour* builder = BuilderBehaviourInstance.Get();
  if (!builder) {
    LogSubsystem::LogError("BuildManager SetTerritoryHalo this.BuilderBehaviourInstance is Null");
    return;
  }
  builder->TerritoryHaloRange = range;
  // Zero stands for no centre and is passed on unconverted; the conversion could turn it into a
  // real place.
  builder->TerritoryHaloCenter = center == kZero ? kZero : SubSceneManager::ServerToClientPosition(center);
  builder->TerritoryHaloColor = color;
}

void BuildManager::CheckTerritoryModel(const std::string& roleID) {
  const Pieces* pieces = GetPieceList(roleID);
  if (!pieces) return;
  bool normal = false;
  PieceBehaviour* territory = nullptr;
  for (const Handle<PieceBehaviour>& piece : *pieces) {
    if (!piece) continue;
    if (piece->SystemTypeID == kNormalPiece) normal = true;
    if (piece->SystemTypeID == kTerritoryPiece) territory = piece.Get();
    // Both answers are known, so the remaining pieces can't change the result.
    if (normal && territory) break;
  }
  // The territory piece's model state is true only while the player has no normal piece; one
  // normal piece anywhere in the list turns it false.
  if (territory) territory->SetModelObjState(!normal);
}

void BuildManager::UpdateOtherTerritory(const std::string& roleID, const Vector3& territoryPos) {
  for (const auto& other : OtherTerritoryList) {
    if (other->RoleID != roleID) continue;
    other->TerritoryPos = territoryPos;
    return;
  }
  // Reached only when no entry has this role ID, which keeps the list to one entry for each role.
  OtherTerritoryList.push_back(std::make_shared<OtherTerritoryInfo>(roleID, territoryPos));
}

}  // namespace qx::Building::Manager
