/*
 * Keeps the placed pieces of each player, together with their groups, ids, templates and pools for
 * reuse. PlacePiece enters a piece in its player's list and in its group; DestroyPiece takes it
 * out of both and recycles it into a cache by PieceDataID, from which GetPieceByCache hands it out
 * again. Socket colliders are pooled too, with an index that counts those in use. The state lives
 * in one shared manager, where Reset empties the registry but keeps the caches and Destroy clears
 * those as well.
 */
#include "building/build_manager.h"

#include <algorithm>

#include "building/builder/builder_behaviour.h"
#include "camera_input/camera/camera_misc.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/base/numbers.h"
#include "engine/graphics/camera.h"
#include "render/instances/eliminate/eliminate_render_manager.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"

namespace qx::Building::Manager {

using Building::Builder::BuilderBehaviour;
using Building::Socket::SocketBehaviour;
using Building::Socket::SocketCollider;

BuildManager& BuildManager::Instance() {
  // The manager is created on the first call and never deleted, so code that runs while the
  // program shuts down can still use it.
  static BuildManager& manager = *new BuildManager;
  return manager;
}

// --- Lifetime and builder ---

void BuildManager::InitBuilderBehaviour(UnitBase& localPlayer, Handle<Camera> camera) {
  // This must come first, because the next line dereferences the builder it creates.
  CheckBuilderBehavior();
  BuilderBehaviourInstance->Init(&localPlayer, std::move(camera));
}

void BuildManager::InitBuilderBehaviour(UnitBase& localPlayer) {
  InitBuilderBehaviour(localPlayer, CameraMisc::GetCachedCamera());
}

void BuildManager::CheckBuilderBehavior() {
  // A handle whose object is gone tests as empty, so the builder is made again after its scene
  // object was destroyed.
  if (BuilderBehaviourInstance) return;
  BuilderBehaviourInstance = &SceneObject::Create("BuilderBehaviour").AddComponent<BuilderBehaviour>();
}

BuilderBehaviour* BuildManager::GetBuilderBehaviour() {
  CheckBuilderBehavior();
  return BuilderBehaviourInstance.Get();
}

Handle<SceneObject> BuildManager::BuilderTemplateRootObj() {
  if (!_BuilderTemplateRootObj) _BuilderTemplateRootObj = &SceneObject::Create("_BuilderTemplateRootObj_");
  return _BuilderTemplateRootObj;
}

void BuildManager::Reset() {
  const std::shared_ptr<TerritoryInfo>* kept = FindValue(TerritoryInfos, GetLocalPlayerID());
  // The shared pointer is copied because kept points into the map, and the clear() below would
  // leave it dangling.
  const std::shared_ptr<TerritoryInfo> local = kept ? *kept : nullptr;
  for (const auto& [playerID, territory] : TerritoryInfos)
    AssetInstanceEliminateRenderManager::RemoveAssetInstanceEliminateRender(playerID);
  TerritoryInfos.clear();
  if (local) TerritoryInfos[local->PlayerID] = local;

  OtherTerritoryList.clear();
  PieceIDList.clear();
  GroupIDList.clear();
  ObjectIDMapping.clear();
  CurrentCalculateForceIndex = 0;
  CurrentSocketColliderIndex = 0;

  // Recycling a piece reaches the local character, whose calls must not see the lists change under them.
  const auto players = std::move(PieceList);
  // A moved-from container may hold anything valid, so clear() makes sure it is empty before the
  // pieces are recycled.
  PieceList.clear();
  for (const auto& [playerID, pieces] : players) {
    for (const Handle<PieceBehaviour>& piece : pieces) RecyclePiece(piece.Get());
  }
  for (auto& [playerID, groups] : PieceGroupList) {
    for (auto& [groupID, group] : groups) group->Clear();
  }
  PieceGroupList.clear();
}

void BuildManager::Destroy() {
  // Reset has to run before ClearCache: it recycles the placed pieces into the cache, and
  // ClearCache then destroys them there. In the other order they would stay behind in the cache.
  Reset();
  ClearPieceTemplate();
  if (BuilderBehaviourInstance) SceneObjectHelper::Destroy(&BuilderBehaviourInstance->Object());
  BuilderBehaviourInstance = nullptr;
  CurrentSocketColliderIndex = 0;
  if (SocketColliderParent) SceneObjectHelper::Destroy(SocketColliderParent);
  SocketColliderParent = nullptr;
  CahcedSocketColliderList.clear();
  ClearCache();
  loader_.Clear();
}

// --- Templates ---

void BuildManager::AddPieceTemplate(PieceBehaviour* piece) {
  if (!piece) return;
  piece->Object().SetParent(BuilderTemplateRootObj());
  piece->Object().SetActive(false);
  // For a new id, operator[] adds an empty handle, so this one reference serves for the
  // comparison, the replacement and the store.
  Handle<PieceBehaviour>& registered = PieceTemplates[piece->PieceDataID];
  // Without this return, registering the same piece twice would destroy the very object that is
  // being registered.
  if (registered.Get() == piece) return;
  if (registered) SceneObjectHelper::Destroy(&registered->Object());
  registered = piece;
}

PieceBehaviour* BuildManager::GetPieceTemplateByDataID(int pieceDataID) const {
  const Handle<PieceBehaviour>* found = FindValue(PieceTemplates, pieceDataID);
  return found ? found->Get() : nullptr;
}

void BuildManager::AsyncGetPieceTemplate(int pieceDataID, Callback<void(PieceBehaviour*)> onGet) {
  auto context = std::make_shared<AsyncGetPieceTemplateContext>();
  context->PieceDataID = pieceDataID;
  context->OnGetHandler = std::move(onGet);
  GetResourceLoader().NewContextEmptyHighPriorityAction(
      [](const std::shared_ptr<AsyncGetPieceTemplateContext>& asked) {
        // The lookup happens when the action runs, not when it was requested, so the handler sees
        // the templates registered by then. It gets null for an unknown id.
        asked->OnGetHandler(Instance().GetPieceTemplateByDataID(asked->PieceDataID));
      },
      context);
}

void BuildManager::ClearPieceTemplate() {
  for (const auto& [dataID, piece] : PieceTemplates) {
    if (piece) SceneObjectHelper::Destroy(&piece->Object());
  }
  PieceTemplates.clear();
}

// --- The registry ---

const std::string& BuildManager::GetLocalPlayerID() const {
  return UnitManager::Instance().GetLocalPlayerGuid();
}

BuildManager::Pieces* BuildManager::GetPieceList(const std::string& playerID, bool autoInit) {
  if (Pieces* pieces = FindValue(PieceList, playerID)) return pieces;
  // With autoInit a player without a list gets an empty one and the result is never null. Callers
  // that dereference it at once depend on that.
  return autoInit ? &PieceList[playerID] : nullptr;
}

void BuildManager::AddPiece(const std::string& playerID, PieceBehaviour* piece) {
  if (piece) AddPiece(playerID, *GetPieceList(playerID, true), piece);
}

void BuildManager::AddPiece(const std::string& playerID, Pieces& pieceList, PieceBehaviour* piece) {
  if (!piece) return;
  pieceList.emplace_back(piece);
  // GroupID and PieceID must be set by now: the first picks the group, which is created if needed,
  // and the second is the key inside it.
  GetGroup(playerID, piece->GroupID, true)->AddPiece(piece);
}

void BuildManager::RemovePiece(const std::string& playerID, PieceBehaviour* piece) {
  RemovePiece(playerID, GetPieceList(playerID), piece);
}

void BuildManager::RemovePiece(const std::string& playerID, Pieces* pieceList, PieceBehaviour* piece) {
  if (!piece || !pieceList) return;
  const auto found = std::ranges::find(*pieceList, piece, &Handle<PieceBehaviour>::Get);
  if (found != pieceList->end()) pieceList->erase(found);
  const bool local = IsLocalPlayer(playerID);
  // The id lists follow the local player only. Removing piece 7 of somebody else must not free the
  // local player's id 7.
  if (local) RemoveID(&PieceIDList, piece->PieceID);
  GroupBehaviour* group = GetGroup(playerID, piece->GroupID, false);
  if (!group) return;
  group->RemovePiece(piece);
  if (group->PieceCount() == 0) group->Clear();
  // A group stays reserved while its player has pieces elsewhere: they may be joined to it again.
  if (!pieceList->empty()) return;
  // The id is copied because RemoveGroup may delete the group, after which group must not be read.
  const uint16_t groupID = group->GroupID;
  RemoveGroup(playerID, groupID);
  if (local) RemoveID(&GroupIDList, groupID);
}

PieceBehaviour* BuildManager::GetPiece(const std::string& playerID, uint16_t pieceID) {
  const Pieces* pieces = GetPieceList(playerID);
  if (!pieces) return nullptr;
  for (const Handle<PieceBehaviour>& piece : *pieces) {
    if (piece && piece->PieceID == pieceID) return piece.Get();
  }
  return nullptr;
}

void BuildManager::PlacePiece(const std::string& playerID, PieceBehaviour* piece, bool isInit) {
  if (!piece) return;
  piece->Placed(playerID);
  AddPiece(playerID, piece);
  if (!isInit) piece->PlayUpdateLevelEffect();
}

void BuildManager::DestroyPiece(const std::string& playerID, PieceBehaviour* piece) {
  if (!piece) return;
  // The registry entry goes first, found through the ids the piece still carries. Only then does
  // the piece enter the cache, where it may be handed out again.
  RemovePiece(playerID, piece);
  RecyclePiece(piece);
}

void BuildManager::ClearPieces(const std::string& playerID) {
  Pieces* pieces = GetPieceList(playerID);
  if (!pieces) return;
  while (!pieces->empty()) {
    // A copy of the handle is needed, since DestroyPiece erases the element from this same list.
    // That erasing is also what ends the loop.
    const Handle<PieceBehaviour> last = pieces->back();
    if (!last) {
      // Empty handles are dropped here because DestroyPiece returns at once on null, which would
      // leave the list as long as before and the loop without an end.
      pieces->pop_back();
      continue;
    }
    DestroyPiece(playerID, last.Get());
  }
}

void BuildManager::UpdatePieceOwnerObjectID(const std::string& playerID, uint64_t ownerObjectID) {
  for (const Handle<PieceBehaviour>& piece : *GetPieceList(playerID, true)) {
    if (piece) piece->OwnerObjectID = ownerObjectID;
  }
}

std::vector<Handle<PieceBehaviour>> BuildManager::GetAllNearestPiece(const Vector3& point, float radius) {
  std::vector<Handle<PieceBehaviour>> nearest;
  const Pieces* pieces = GetPieceList(GetLocalPlayerID());
  if (!pieces) return nearest;
  for (const Handle<PieceBehaviour>& piece : *pieces) {
    // The distance must be strictly less than the radius: with a radius of 5, a piece at exactly 5
    // is left out. The result keeps the order of the list and is not sorted by distance.
    if (piece && Distance(piece->Object().Position(), point) < radius) nearest.push_back(piece);
  }
  return nearest;
}

void BuildManager::ExitBuildMode() {
  const Pieces* pieces = GetPieceList(GetLocalPlayerID());
  if (!pieces) return;
  for (const Handle<PieceBehaviour>& piece : *pieces) {
    if (piece) piece->ClearEditModeMaterial();
  }
}

// --- Groups ---

GroupBehaviour* BuildManager::GetGroup(const std::string& playerID, uint16_t groupID, bool autoCreateGroup) {
  auto* groups = FindValue(PieceGroupList, playerID);
  if (!groups && !autoCreateGroup) return nullptr;
  if (!groups) groups = &PieceGroupList[playerID];
  std::shared_ptr<GroupBehaviour>* group = FindValue(*groups, groupID);
  if (group) return group->get();
  if (!autoCreateGroup) return nullptr;
  // The map owns the group. The raw pointer is good until RemoveGroup or Reset drops it.
  return ((*groups)[groupID] = std::make_shared<GroupBehaviour>(playerID, groupID)).get();
}

void BuildManager::RemoveGroup(const std::string& playerID, uint16_t groupID) {
  auto* groups = FindValue(PieceGroupList, playerID);
  if (!groups) return;
  groups->erase(groupID);
  if (groups->empty()) PieceGroupList.erase(playerID);
}

// --- Pools of ids ---

uint16_t BuildManager::NewID(IDList* idList) {
  if (!idList) return 0;
  // Starting at 0 counts that id as taken, so the first one given out is 1.
  uint32_t previous = 0;
  for (auto entry = idList->begin(); entry != idList->end(); ++entry) {
    // Takes the id just below the first entry that follows a gap: {1, 2, 5} gives 4, then 3, and
    // {1, 2, 3} has no gap and gets 4 at the end. The list must be sorted, as a smaller entry
    // after a larger one would wrap the unsigned difference and pass for a gap.
    if (*entry - previous >= 2) return *idList->insert(entry, static_cast<uint16_t>(*entry - 1));
    previous = *entry;
  }
  // Every id is taken. 0 is none, which a placement refuses.
  if (previous >= 0xFFFF) return 0;
  idList->push_back(static_cast<uint16_t>(previous + 1));
  return idList->back();
}

void BuildManager::PushID(IDList* idList, uint32_t id) {
  if (!idList) return;
  const auto value = static_cast<uint16_t>(id);
  uint16_t previous = 0;
  for (auto entry = idList->begin(); entry != idList->end(); ++entry) {
    if (*entry == value) return;
    // Inserts in ascending order, which NewID depends on: 3 goes into {1, 2, 5} before the 5,
    // while 7 reaches the end and is appended.
    if (previous <= value && value < *entry) {
      idList->insert(entry, value);
      return;
    }
    previous = *entry;
  }
  idList->push_back(value);
}

void BuildManager::RemoveID(IDList* idList, uint32_t ID) {
  if (!idList) return;
  const auto found = std::ranges::find(*idList, static_cast<uint16_t>(ID));
  if (found != idList->end()) idList->erase(found);
}

// --- Recycling ---

void BuildManager::RecyclePiece(PieceBehaviour* piece) {
  if (!piece) return;
  // The bounds and the data id are read before DestroyPiece changes the piece. The id chooses the
  // pool, and the bounds tell the local character what area has gone.
  const Bounds bounds = piece->MeshBoundsToWorld();
  const int pieceDataID = piece->PieceDataID;
  piece->DestroyPiece(nullptr);
  CachePiece(pieceDataID, piece);
  // Whoever stood on it falls.
  if (LocalCharactor* local = UnitManager::GetLocalPlayerByStatic()) local->ObjectDisappear(bounds);
}

void BuildManager::CachePiece(int pieceDataID, PieceBehaviour* piece) {
  if (piece) PieceBehaviourCache[pieceDataID].emplace_back(piece);
}

PieceBehaviour* BuildManager::GetPieceByCache(int pieceDataID) {
  const auto pool = PieceBehaviourCache.find(pieceDataID);
  if (pool == PieceBehaviourCache.end()) return nullptr;
  // Pieces whose objects went with their scene are of no use.
  while (!pool->second.empty()) {
    // The handle is copied before pop_front ends the life of the element. Pieces are added at the
    // back, so the one cached longest is reused first.
    const Handle<PieceBehaviour> piece = pool->second.front();
    pool->second.pop_front();
    if (piece) return piece.Get();
  }
  return nullptr;
}

void BuildManager::ClearCache() {
  for (const auto& [dataID, pool] : PieceBehaviourCache) {
    for (const Handle<PieceBehaviour>& piece : pool) {
      if (piece) SceneObjectHelper::Destroy(&piece->Object());
    }
  }
  PieceBehaviourCache.clear();
}

// --- Socket colliders ---

void BuildManager::BindSocketCollider(std::shared_ptr<SocketBehaviour> socketInfo,
                                      PieceBehaviour* bindPiece) {
  const auto index = static_cast<size_t>(CurrentSocketColliderIndex);
  Handle<SocketCollider> collider;
  if (index < CahcedSocketColliderList.size()) {
    collider = CahcedSocketColliderList[index];
    // A collider whose object is gone is replaced in its own slot, so the positions of the others
    // stay as they are.
    if (!collider) collider = CahcedSocketColliderList[index] = NewSocketCollider(socketInfo.get(), 0);
  } else {
    collider = CahcedSocketColliderList.emplace_back(NewSocketCollider(socketInfo.get(), 0));
  }
  if (!collider) return;
  collider->InitSocketCollider(std::move(socketInfo), bindPiece);
  ++CurrentSocketColliderIndex;
}

void BuildManager::ResetBindedSocketCollider() {
  CurrentSocketColliderIndex = 0;
  for (const Handle<SocketCollider>& collider : CahcedSocketColliderList) {
    if (!collider) continue;
    // Binding fills the list from the front, so the first collider already reset marks the end of
    // those in use. With five pooled and two bound, the loop resets two and stops at the third.
    if (collider->IsReset()) break;
    collider->ResetSocketCollider();
  }
}

SocketCollider* BuildManager::NewSocketCollider(const SocketBehaviour* /*socketInfo*/, int /*index*/) {
  return &SceneObject::Create("").AddComponent<SocketCollider>();
}

// --- Support ---

void BuildManager::RefreshForce(const std::string& playerID, bool isSort) {
  Pieces* pieces = GetPieceList(playerID);
  if (!pieces) return;
  if (isSort) {
    // This reorders the stored list itself, lowest layer first, so lower pieces are refreshed
    // before higher ones. Pieces on the same layer keep their order, and empty handles count as
    // layer 0.
    std::ranges::stable_sort(
        *pieces, {}, [](const Handle<PieceBehaviour>& piece) { return piece ? piece->GetFullLayer() : 0; });
  }
  RecursionRefershForce(playerID, *pieces);
}

void BuildManager::RecursionRefershForce(const std::string& /*playerID*/, Pieces& pieceList) {
  ++CurrentCalculateForceIndex;
  // The list holds the refused pieces of the latest pass only, for the one player whose list was
  // passed in.
  ForbidAllowPlacementTempList.clear();
  for (const Handle<PieceBehaviour>& piece : pieceList) {
    if (!piece) continue;
    piece->RefreshForce(CurrentCalculateForceIndex);
    if (!piece->CheckPlacementForce()) ForbidAllowPlacementTempList.push_back(piece);
  }
}

Vector3 BuildManager::Truncated(const Vector3& vector) {
  // Cuts to two decimals by way of whole hundredths: 1.239 becomes 123.9, then 123, then 1.23.
  // Nothing is rounded up.
  const auto cut = [](float value) { return static_cast<float>(TruncateToInt<int>(value * 100)) / 100; };
  return {cut(vector.x), cut(vector.y), cut(vector.z)};
}

}  // namespace qx::Building::Manager

namespace qx::Building::Group {

void GroupBehaviour::AddPiece(PieceBehaviour* piece) {
  if (!piece) return;
  // try_emplace leaves an existing entry alone, so on a repeated PieceID the first piece stays and
  // the second is only logged.
  if (!PieceList.try_emplace(piece->PieceID, piece).second)
    LogSubsystem::LogError("GroupBehavior AddPiece Override Add");
}

bool GroupBehaviour::RemovePiece(const PieceBehaviour* piece) {
  if (!piece) return false;
  // A second piece under an id was never taken in, and must not take the first one out.
  const Handle<PieceBehaviour>* held = FindValue(PieceList, piece->PieceID);
  if (held && (held->Get() == piece || !*held)) PieceList.erase(piece->PieceID);
  // True says that a piece was given, not that one was erased.
  return true;
}

}  // namespace qx::Building::Group
