/*
 * Carries the scripts' building calls on to three singletons and does little work of its own.
 * Calls that steer the preview or the placement rules go to the builder, fetched afresh each time
 * through the Builder helper, and have no effect when it is missing. Pieces, territories and
 * server messages go to the build manager, after a null, empty or range check in some of them. The
 * manager queues the server messages and door animations, so such a call returns before its change
 * is made. Monitors and piece effects go to the effect manager.
 */
#include "building/manager/builder_controller.h"

#include "building/build_manager.h"
#include "building/builder/builder_behaviour.h"
#include "building/builder/builder_effect_manager.h"
#include "core/log_subsystem.h"
#include "engine/base/error.h"
#include "protocol/items/building.script.h"

namespace qx {

namespace {

using Building::Builder::BuilderBehaviour;

BuildManager& Manager() { return BuildManager::Instance(); }

// The builder, made when there is none; the line is logged should it still be missing.
template <size_t N>
BuilderBehaviour* Builder(const char (&refusal)[N]) {
  // Null can still come back, so callers test the result before they touch it. The text is passed
  // as an argument behind "{}", so braces inside it would be printed as they stand.
  BuilderBehaviour* builder = Manager().GetBuilderBehaviour();
  if (!builder) LogSubsystem::LogError("{}", refusal);
  return builder;
}

}  // namespace

OrdinalResourceLoader& BuilderController::GetResourceLoader() { return Manager().GetResourceLoader(); }

void BuilderController::SetActionDistance(float actionDistance) {
  if (auto* builder = Builder("BuilderController SetActionDistance buildBehaviour is Null"))
    builder->ActionDistance = actionDistance;
}

void BuilderController::AddPieceTemplate(PieceBehaviour* pieceBehaviour) {
  Manager().AddPieceTemplate(pieceBehaviour);
}

void BuilderController::ChangeModel(int buildModelValue) {
  auto* builder = Builder("BuilderController ChangeModel builderBehaviour is Null");
  // Checked before the mode is looked at, so without a builder the manager does not leave build
  // mode either.
  if (!builder) return;
  // The manager leaves build mode before the builder changes its own mode; keep that order. Other
  // values go straight to the builder, and the number is not range-checked here.
  if (buildModelValue == static_cast<int>(Building::Builder::BuildMode::None)) Manager().ExitBuildMode();
  builder->ChangeMode(buildModelValue);
}

// The argument is fixed at true, so scripts have no say in it.
void BuilderController::RotateSelectFixedValue() {
  if (auto* builder = Builder("BuilderController RotateSelectFixedValue builderBehaviour is Null"))
    builder->RotatePreview(true);
}

void BuilderController::SelectTemplate(int pieceDataID, uint64_t itemID, PieceCallBack onSelectedCallBack) {
  if (auto* builder = Builder("BuilderController SelectTemplate builderBehaviour is Null"))
    builder->SelectTemplate(pieceDataID, itemID, std::move(onSelectedCallBack));
}

void BuilderController::ClearPreView() {
  if (auto* builder = Builder("BuilderController ClearPreView builderBehaviour is Null"))
    builder->ClearPreview();
}

void BuilderController::PlaceTemplate() {
  if (auto* builder = Builder("BuilderController DestroyTemplate PlaceTemplate is Null"))
    builder->PlaceTemplate();
}

// The builder has one slot for this callback, so a new action replaces the former one.
void BuilderController::SetTerritoryOverlap(Callback<void(bool)> action) {
  if (auto* builder = Builder("BuilderController SetTerritoryOverlap builderBehavior is Null"))
    builder->PlaceTerritoryOverlapCallBack = std::move(action);
}

// This setter and the three after it each write one flag of the builder and leave the others
// alone. Setting one back to true therefore does not lift a refusal that another flag holds.
void BuilderController::SetIsAllowPlaceByCount(bool isAllow) {
  if (auto* builder = Builder("BuilderController SetIsAllowPlaceByCount builderBehaviour is Null"))
    builder->IsAllowPlacementByMaxPieceCount = isAllow;
}

void BuilderController::SetIsAllowPlaceByMaterialCount(bool isAllow) {
  if (auto* builder = Builder("BuilderController SetIsAllowPlaceByMaterialCount builderBehaviour is Null"))
    builder->IsAllowPlacementByMaterialCount = isAllow;
}

void BuilderController::SetIsAllowPlaceByOtherTerritoryRange(bool isAllow) {
  if (auto* builder =
          Builder("BuilderController SetIsAllowPlaceByOtherTerritoryRange builderBehaviour is Null"))
    builder->IsAllowPlacementByOtherTerritoryRange = isAllow;
}

void BuilderController::SetIsAllowPlaceByAttackedState(bool isAllow) {
  if (auto* builder = Builder("BuilderController SetIsAllowPlaceByAttackedState builderBehaviour is Null"))
    builder->IsAllowPlacementByAttackedState = isAllow;
}

// The pointer is tested before Life() is read through it. The second test catches a piece whose
// object has already been destroyed while a script still held it. On success only a request goes
// out; the piece stays until the server's delete message is applied.
void BuilderController::DestroyTemplate(PieceBehaviour* pieceInfo) {
  if (!pieceInfo || !pieceInfo->Life().IsAlive())
    return LogSubsystem::LogError("BuilderController DestoryTemplate pieceInfo is Null");
  Manager().DestroyPieceByLocalPlayer(pieceInfo);
}

PieceBehaviour* BuilderController::PlaceLocalPiece(int pieceDataID, const Vector3& position,
                                                   const Vector3& rotation, int groupID) {
  // The range is checked before the cast to 16 bits, which would wrap without notice: 65536 would
  // become 0, which asks the manager for a new group, and -1 would become 65535, a real group.
  if (groupID < 0 || groupID > 0xFFFF) {
    LogSubsystem::LogError("BuilderController PlaceLocalPiece: a group id runs from 0 to 65535, not {}",
                           groupID);
    return nullptr;
  }
  // The result can still be null: the manager also refuses an unknown template, a position or
  // rotation that is not finite, and a lack of free ids.
  return Manager().PlaceLocalPiece(pieceDataID, position, rotation, static_cast<uint16_t>(groupID));
}

// No check is needed here, since the manager ignores null and any piece that is not registered
// under the local player.
void BuilderController::RemoveLocalPiece(PieceBehaviour* piece) { Manager().RemoveLocalPiece(piece); }

void BuilderController::AddTerritoryLevelInfo(int level, float range) {
  Manager().AddTerritoryLevelInfo(level, range);
}

void BuilderController::UpdateTerritoryInfo(const std::string& playerID, bool valid, float originX,
                                            float originY, float originZ, int level,
                                            const std::vector<int>* pieceIDs,
                                            const std::vector<int>* groupIDS) {
  Manager().UpdateTerritoryInfo(playerID, valid, originX, originY, originZ, level, pieceIDs, groupIDS);
}

// An unknown role or piece is not reported: the manager looks it up when the queued action runs
// and does nothing if it is absent.
void BuilderController::PlayDoorAnimation(const std::string& roleID, int pieceID, int doorState,
                                          bool isIngoreProcess) {
  Manager().PlayDoorAnimation(roleID, pieceID, doorState, isIngoreProcess);
}

void BuilderController::OnReceivedPieceAppearMessage(
    std::shared_ptr<Network::Info::PROTO_BUILDING::TSM_INIT_PIECE_INFO> initPieceInfo) {
  if (!initPieceInfo)
    return LogSubsystem::LogError("BuilderController OnReceivedPieceAppearMessage initPieceInfo is Null");
  // The manager holds this shared message until its queue reaches it, so a caller that keeps a
  // reference must not alter it after the call.
  Manager().OnReceivedPieceAppearMessage(std::move(initPieceInfo));
}

void BuilderController::OnReceivedPieceDisappearMessage(const std::string& roleID, bool isDiscardTerritory) {
  if (roleID.empty())
    return LogSubsystem::LogError(
        "BuilderController OnReceivedPieceDisappearMessage roleID is Null or Empty");
  // The flag also decides whether the removal effects play as the player's pieces go.
  Manager().OnReceivedPieceDisappearMessage(roleID, isDiscardTerritory);
}

void BuilderController::OnReceivedAddPieceInfoMessage(
    std::shared_ptr<Network::Info::PROTO_BUILDING::TSM_ADD_PIECE> syncAddPieceInfo) {
  if (!syncAddPieceInfo)
    return LogSubsystem::LogError("BuilderController OnReceivedAddPieceInfoMessage syncAddPieceInfo is Null");
  Manager().OnReceivedAddPieceInfoMessage(std::move(syncAddPieceInfo));
}

void BuilderController::OnReceivedDelPieceInfoMessage(
    std::shared_ptr<Network::Info::PROTO_BUILDING::TSM_DEL_PIECE_INFO> syncDelPieceInfo) {
  if (!syncDelPieceInfo)
    return LogSubsystem::LogError("BuilderController OnReceivedDelPieceInfoMessage syncDelPieceInfo is Null");
  Manager().OnReceivedDelPieceInfoMessage(std::move(syncDelPieceInfo));
}

void BuilderController::OnReceivedPieceLevelUp(const std::string& roleID, int pieceID, int level,
                                               uint32_t maxHp) {
  if (roleID.empty())
    return LogSubsystem::LogError("BuilderController OnReceivedPieceLevelUp roleID is Null or Empty");
  // Piece ids and levels are 16 bits wide in the manager, while the hit points keep their 32 bits.
  Manager().OnReceivedPieceLevelUp(roleID, static_cast<uint16_t>(pieceID), static_cast<uint16_t>(level),
                                   maxHp);
}

void BuilderController::OnReceivedPieceUpdateHp(const std::string& playerID, uint32_t pieceID,
                                                uint32_t currentHp) {
  if (playerID.empty())
    return LogSubsystem::LogError("BuilderController OnReceivedPieceUpdateHp playerID is Null or Empty");
  Manager().OnReceivedPieceUpdateHp(playerID, static_cast<uint16_t>(pieceID), currentHp);
}

void BuilderController::SetAddPieceCallBack(PlaceCallBack callBack) {
  Manager().SetAddPieceCallBack(std::move(callBack));
}

void BuilderController::SetTerritoryHalo(const Vector2& range, const Vector3& center, const Color& color) {
  Manager().SetTerritoryHalo(range, center, color);
}

void BuilderController::SetTerritoryMonitorState(bool isStart) {
  BuilderEffectManager::Instance().SetTerritoryMonitorState(isStart);
}

void BuilderController::AddTerritoryMonitor(const std::string& roleID, const Vector3& territoryPos,
                                            float territoryRange,
                                            Callback<void(const std::string&, bool)> action) {
  // The values are gathered in one shared record. The role id in it is what UpdateTerritoryMonitor
  // and RemoveTerritoryMonitor are later given, so scripts must use the same string in all three
  // calls.
  auto monitor = std::make_shared<BuilderEffectTerritoryMonitorData>();
  monitor->TerritoryRoleID = roleID;
  monitor->TerritoryPos = territoryPos;
  monitor->TerritoryRange = territoryRange;
  monitor->OnEnterTerritoryStateChangeCallBack = std::move(action);
  BuilderEffectManager::Instance().AddTerriotryMonitor(std::move(monitor));
}

void BuilderController::ExecuteTerritoryMonitor() {
  BuilderEffectManager::Instance().ExecuteTerritoryMonitor();
}

void BuilderController::UpdateTerritoryMonitor(const std::string& roleID, const Vector3& territoryPos,
                                               float territoryRange) {
  BuilderEffectManager::Instance().UpdateTerritoryMonitor(roleID, territoryPos, territoryRange);
}

void BuilderController::RemoveTerritoryMonitor(const std::string& roleID) {
  BuilderEffectManager::Instance().RemoveTerriotryMonitor(roleID);
}

void BuilderController::SetTerritoryMonitorInteravalTime(float intervalTime) {
  BuilderEffectManager::Instance().SetTerritoryMonitorInteravalTime(intervalTime);
}

void BuilderController::SetNormalPieceEffect(Handle<SceneObject> obj) {
  BuilderEffectManager::Instance().SetNormalPieceEffect(std::move(obj));
}

bool BuilderController::CheckSquareOverlap(const Vector3& centerPos, float radius,
                                           const Vector3& otherCenterPos, float otherRadius) {
  // Each position is the square's lowest corner, not its middle, so the far edge lies two radii
  // away: x = 0 with radius 5 spans 0 to 10. Height is left out.
  const float a_min_x = centerPos.x, a_max_x = centerPos.x + 2 * radius;
  const float a_min_z = centerPos.z, a_max_z = centerPos.z + 2 * radius;
  const float b_min_x = otherCenterPos.x, b_max_x = otherCenterPos.x + 2 * otherRadius;
  const float b_min_z = otherCenterPos.z, b_max_z = otherCenterPos.z + 2 * otherRadius;
  // The squares overlap only if their spans do on both axes. With equal z, a span of 0 to 10
  // overlaps one of 8 to 18, as 10 > 8 and 0 < 18. The comparisons are strict, so squares that
  // only touch, 0 to 10 and 10 to 20, do not count.
  return a_max_x > b_min_x && a_min_x < b_max_x && a_max_z > b_min_z && a_min_z < b_max_z;
}

}  // namespace qx
