// The building's side of the server: requests out, and the server's changes, each applied in its turn on the
// manager's loader, after the loads queued before it.
#include "building/build_manager.h"
#include "building/manager/builder_controller.h"
#include "building/socket/socket_behaviour.h"
#include "core/game_manager.h"
#include "core/log_subsystem.h"
#include "engine/physics/physics.h"
#include "net/net_subsystem.h"
#include "protocol/items/building.script.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx::Building::Manager {

namespace {

// Both requests share one type, and the command tells adding from deleting.
constexpr int kBuildingType = 131, kAddPieceCommand = 1, kDelPieceCommand = 2;
// What a local placement holds until the server's record refills it.
constexpr uint32_t kUnknownHp = 2147483647;

// The message goes through the scripts' side of the network. With no network subsystem it is
// dropped without a log.
template <class Message>
void SendToServer(int command, const std::shared_ptr<Message>& message) {
  if (NetSubsystem* net = GameManager::GetSubsystem<NetSubsystem>())
    net->SendMessageToLua(kBuildingType, command, AnyRef::To(message));
}

template <class Element>
auto NewArray() {
  // Both the list and its elements are shared pointers, so either may be null; code that reads
  // such lists tests both.
  return std::make_shared<std::vector<std::shared_ptr<Element>>>();
}

std::shared_ptr<proto::PIECE_LINK_INFO> LinkRecord(uint32_t index, uint16_t linkedPieceID) {
  auto link = std::make_shared<proto::PIECE_LINK_INFO>();
  link->_index = index;
  link->_linkedPieceID = linkedPieceID;
  return link;
}

// Returns a reference into the message, or to a static empty string when the role is unset, so
// callers need a single test for empty. The message must outlive the reference.
const std::string& RoleOf(const std::optional<std::string>& roleID) {
  static const std::string none;
  return roleID ? *roleID : none;
}

}  // namespace

// The action runs later, so it must own what it uses: the callers capture strings by value and
// messages by shared pointer, and reach the manager through Instance().
void BuildManager::Defer(EmptyOrdinalExecutorAction::OnExecuteEventHandler action) {
  GetResourceLoader().NewEmptyHighPriorityAction(std::move(action));
}

// --- Requests ---

PieceBehaviour* BuildManager::TakePiece(const PieceBehaviour& pieceTemplate, int pieceDataID,
                                        const Vector3& position, const Quaternion& rotation) {
  // A piece waiting in the pool is reused before the template is cloned. Only position and
  // rotation are set here; a pooled piece may still have the scale of its last use, so each caller
  // sets the scale itself.
  if (PieceBehaviour* pooled = GetPieceByCache(pieceDataID)) {
    pooled->Object().SetPosition(position);
    pooled->Object().SetRotation(rotation);
    return pooled;
  }
  SceneObject& copy = pieceTemplate.Object().Clone();
  copy.SetPosition(position);
  copy.SetRotation(rotation);
  return copy.GetComponent<PieceBehaviour>().Get();
}

void BuildManager::PlacePieceByLocalPlayer(PieceBehaviour* piece, const Vector3& position,
                                           const Vector3& rotation, const Vector3& scale,
                                           std::shared_ptr<Socket::SocketBehaviour> socket,
                                           uint64_t selectItemID, int attachPieceDataID) {
  if (!piece) return;
  // Read from the piece passed in, because the pool is keyed by this id both when a piece is taken
  // and when a refused one is put back.
  const int pieceDataID = piece->PieceDataID;
  PieceBehaviour* placed = TakePiece(*piece, pieceDataID, position, Euler(rotation));
  if (!placed) return;
  placed->Object().SetLocalScale(scale);
  placed->InitPiece();

  const PieceBehaviour* socketOwner = socket ? socket->OwnerPiece.Get() : nullptr;
  // A piece set on a socket joins the group of the socket's owner: an owner in group 12 gives 12,
  // and no new id is taken. If that owner is gone the group is 0 and the placement is refused
  // below. Without a socket the piece starts a group of its own.
  const uint16_t groupID = socket ? (socketOwner ? socketOwner->GroupID : 0) : NewID(&GroupIDList);
  // Nothing holds a refused piece; it waits in the pool for the next placement of its kind.
  const auto refuse = [&](const char* why) {
    LogSubsystem::LogError("{}", why);
    // Hidden first, as it already stands in the scene at the chosen place.
    placed->Object().SetActive(false);
    CachePiece(pieceDataID, placed);
  };
  if (groupID == 0) return refuse("GroupID Invalid");
  // Once all of them are taken there is no id, and 0 must not reach the server.
  const uint16_t pieceID = NewID(&PieceIDList);
  if (pieceID == 0) {
    // Only a group id taken just now is given back. With a socket the id belongs to the owner's
    // group, which is still in use.
    if (!socket) RemoveID(&GroupIDList, groupID);
    return refuse("BuildManager PlacePieceByLocalPlayer has no free piece id");
  }

  // This list is a member shared by all placements. Without the clearing, the neighbours of an
  // earlier piece would be sent along with this one.
  PieceLinkedStateChangeCollecter.clear();
  const std::string playerID = GetLocalPlayerID();
  // After the ids come layer 0 and level 1, then the current and the maximum hit points.
  placed->FillInstanceInfo(playerID, pieceDataID, pieceID, groupID, 0, 1, kUnknownHp, kUnknownHp);
  // Registers the piece under its new id before the server answers. The server's record with the
  // same id then finds it in PlacePieceByServer and refills it instead of making a second one. The
  // links are worked out next, as the message is built from them.
  PlacePiece(playerID, placed, false);
  placed->CalculateSocketLinkState(PieceLinkedStateChangeCollecter);
  ResultForbidAllowPlacetList.clear();
  SendAddPieceMessage(placed, PieceLinkedStateChangeCollecter, selectItemID, attachPieceDataID);
}

void BuildManager::SendAddPieceMessage(PieceBehaviour* piece,
                                       const qx::PieceLinkedStateChangeCollecter& collecter, uint64_t itemID,
                                       int attachPieceDataID) {
  if (!piece) {
    LogSubsystem::LogError("SendAddPieceMessage error,piece == null");
    return;
  }
  auto info = std::make_shared<proto::PIECE_INFO>();
  info->_layer = piece->BuildingLayer;
  info->_dataID = static_cast<uint32_t>(piece->PieceDataID);
  info->_pieceID = piece->PieceID;
  info->_groupID = piece->GroupID;
  // On the wire a piece stands relative to its owner's territory.
  const Vector3 position =
      SubSceneManager::ClientToServerPosition(piece->CurrentPosition()) - GetLocalPlayerTerritoryOrigin();
  const Vector3 rotation = piece->CurrentRotation();
  info->_pos_x = position.x;
  info->_pos_y = position.y;
  info->_pos_z = position.z;
  info->_rot_x = rotation.x;
  info->_rot_y = rotation.y;
  info->_rot_z = rotation.z;

  // Only links that CheckInitiativeLink accepts are listed under the new piece. The neighbours'
  // side of the links travels separately, in the change list below.
  InitiativeLinkedSocketTempList.clear();
  for (const auto& linked : piece->LinkedPieceInfos) {
    if (piece->CheckInitiativeLink(linked.get())) InitiativeLinkedSocketTempList.push_back(linked);
  }
  info->_piece_link_infos = NewArray<proto::PIECE_LINK_INFO>();
  for (const auto& linked : InitiativeLinkedSocketTempList) {
    // A linked piece that has gone is written with id 0.
    const PieceBehaviour* other = linked->LinkedPiece.Get();
    info->_piece_link_infos->push_back(LinkRecord(linked->LinkedSocket->Index, other ? other->PieceID : 0));
  }
  // Left unset unless there is an attached piece, so the server can tell absence from a value.
  if (attachPieceDataID > 0) info->_attach = static_cast<uint32_t>(attachPieceDataID);

  auto message = std::make_shared<proto::TCM_ADD_PIECE>();
  message->_piece_info = info;
  message->_change_info = NewArray<proto::CHANGE_INFO>();
  // Each neighbour gets a record of its sockets that now lead to the new piece. If piece 9 is
  // placed against sockets 2 and 3 of piece 7, the record is for piece 7 and links 2 to 9 and 3 to
  // 9.
  for (const auto& [neighbour, sockets] : collecter) {
    auto change = std::make_shared<proto::CHANGE_INFO>();
    change->_pieceID = neighbour ? neighbour->PieceID : 0;
    change->_piece_link_infos = NewArray<proto::PIECE_LINK_INFO>();
    // A socket that is gone keeps its place in the list as none.
    for (const auto& socket : sockets)
      change->_piece_link_infos->push_back(socket ? LinkRecord(socket->Index, piece->PieceID) : nullptr);
    message->_change_info->push_back(change);
  }
  // An item id of 0 means that no item was given, and the field stays unset.
  if (itemID != 0) message->_item_id = itemID;

  // The callback runs before the message is sent and gets the same record that the message holds,
  // so a change it makes to the record is sent too.
  OnPlaceCallBack(info);
  SendToServer(kAddPieceCommand, message);
}

void BuildManager::DestroyPieceByLocalPlayer(PieceBehaviour* piece) { SendDelPieceMessage(piece); }

PieceBehaviour* BuildManager::PlaceLocalPiece(int pieceDataID, const Vector3& position,
                                              const Vector3& rotation, uint16_t groupID) {
  const PieceBehaviour* pieceTemplate = GetPieceTemplateByDataID(pieceDataID);
  if (!pieceTemplate) {
    LogSubsystem::LogError("BuildManager PlaceLocalPiece has no template of piece {}", pieceDataID);
    return nullptr;
  }
  // Checked before any id is taken, so a refusal here has nothing to give back.
  if (!IsFinite(position) || !IsFinite(rotation)) {
    LogSubsystem::LogError("BuildManager PlaceLocalPiece of piece {} has no place", pieceDataID);
    return nullptr;
  }
  const uint16_t pieceID = NewID(&PieceIDList);
  // 0 asks for a new group. Any other number is marked as used, so that NewID does not later hand
  // it to an unrelated building.
  if (groupID == 0)
    groupID = NewID(&GroupIDList);
  else
    PushID(&GroupIDList, groupID);
  if (pieceID == 0 || groupID == 0) {
    LogSubsystem::LogError("BuildManager PlaceLocalPiece has no free id for piece {}", pieceDataID);
    if (pieceID != 0) RemoveID(&PieceIDList, pieceID);
    return nullptr;
  }
  PieceBehaviour* placed = TakePiece(*pieceTemplate, pieceDataID, position, Euler(rotation));
  placed->Object().SetLocalScale(kOne);
  placed->InitPiece();
  // Its neighbours find it by its colliders, which must stand where it does now.
  Physics::SyncTransforms();
  const std::string playerID = GetLocalPlayerID();
  // No server record will refill this piece, so it starts with full hit points, on layer 1 and at
  // level 1.
  placed->FillInstanceInfo(playerID, pieceDataID, pieceID, groupID, 1, 1, PieceBehaviour::kFullHp,
                           PieceBehaviour::kFullHp);
  PlacePiece(playerID, placed, true);
  PieceLinkedStateChangeCollecter.clear();
  // Run for the links it makes. The neighbours' changes are not sent, so the shared list is
  // emptied again straight after.
  placed->CalculateSocketLinkState(PieceLinkedStateChangeCollecter);
  PieceLinkedStateChangeCollecter.clear();
  return placed;
}

void BuildManager::RemoveLocalPiece(PieceBehaviour* piece) {
  if (!piece) return;
  const std::string& playerID = GetLocalPlayerID();
  // Ids are looked up per player, so the pointer is compared as well. If another player's piece 5
  // is passed in, the lookup finds the local player's own piece 5 or none, and nothing is removed.
  if (GetPiece(playerID, piece->PieceID) != piece) return;
  DestroyPiece(playerID, piece);
}

void BuildManager::SendDelPieceMessage(PieceBehaviour* piece) {
  if (!piece) {
    LogSubsystem::LogError("SendDelPieceMessage error,piece == null");
    return;
  }
  // The piece stays until the server says that it is gone.
  auto message = std::make_shared<proto::TCM_DEL_PIECE>();
  // The id alone is sent, with no owner, so this request can only speak of the sender's own
  // pieces.
  message->_pieceID = piece->PieceID;
  SendToServer(kDelPieceCommand, message);
}

// --- Steps of the server's changes ---

PieceBehaviour* BuildManager::PlacePieceByServer(const std::string& playerID, const Vector3& originPos,
                                                 const proto::PIECE_INFO* pieceInfo, uint64_t ownerObjectID,
                                                 bool isInit) {
  if (!pieceInfo) {
    LogSubsystem::LogError("BuildManager PlacePieceByServer pieceInfo is Null");
    return nullptr;
  }
  // Logged only; the piece is still placed, with owner 0. This happens when a piece is added for a
  // role that no appear message has named.
  if (ownerObjectID == 0)
    LogSubsystem::LogError("BuildManager PlacePieceByServer eroor, owner objectID == 0");

  // The reverse of the conversion in SendAddPieceMessage. An origin of (100, 0, 50) and a record
  // of (10, 5, 10) give (110, 5, 60) on the server, which is then turned into client coordinates.
  const Vector3 position = SubSceneManager::ServerToClientPosition(
      originPos + Vector3(pieceInfo->_pos_x, pieceInfo->_pos_y, pieceInfo->_pos_z));
  const Quaternion rotation = Euler(pieceInfo->_rot_x, pieceInfo->_rot_y, pieceInfo->_rot_z);
  const auto dataID = static_cast<uint16_t>(pieceInfo->_dataID);
  const auto pieceID = static_cast<uint16_t>(pieceInfo->_pieceID);
  const auto groupID = static_cast<uint16_t>(pieceInfo->_groupID);
  const auto layer = static_cast<uint8_t>(pieceInfo->_layer);
  const auto level = static_cast<uint16_t>(pieceInfo->_level);
  // A place that is not a number would reach the physics of every collider of the piece.
  if (!IsFinite(position) || !IsFinite(Vector3(pieceInfo->_rot_x, pieceInfo->_rot_y, pieceInfo->_rot_z))) {
    LogSubsystem::LogError("BuildManager PlacePieceByServer piece {} of {} has no place", pieceInfo->_pieceID,
                           playerID);
    // The listener is told of this failure too, with null.
    BuilderController::OnAddedPieceByServerInitCallBack(nullptr);
    return nullptr;
  }
  // Shared by both branches below, so a piece already there and a new one take the same values
  // from the record.
  const auto fill = [&](PieceBehaviour& piece) {
    piece.FillInstanceInfo(playerID, dataID, pieceID, groupID, layer, level, pieceInfo->_cur_hp,
                           pieceInfo->_max_hp);
  };

  // Marks the local player's ids as used, so the next placement does not draw one that the server
  // already knows. Other players' ids are left out because local placements do not draw on them.
  if (IsLocalPlayer(playerID)) {
    PushID(&PieceIDList, pieceID);
    PushID(&GroupIDList, groupID);
  }

  PieceBehaviour* piece = GetPiece(playerID, pieceID);
  if (piece) {
    // The local player's own placement, or a record again: it moves, and takes the server's values.
    piece->Object().SetPosition(position);
    piece->Object().SetRotation(rotation);
    // A local placement that held kUnknownHp gets its real hit points, layer and level here. It is
    // not initialised or registered a second time.
    fill(*piece);
  } else if (const PieceBehaviour* pieceTemplate = GetPieceTemplateByDataID(dataID)) {
    piece = TakePiece(*pieceTemplate, dataID, position, rotation);
    if (piece) {
      // A pooled piece may have been scaled by a local placement, so the scale is put back to one.
      piece->Object().SetLocalScale(kOne);
      fill(*piece);
      piece->InitPiece();
      // Registers the piece under its player, which lets later records, links and deletions find
      // it by id.
      PlacePiece(playerID, piece, isInit);
    }
  }
  // Set for found and new pieces alike, since the owner's object may have changed since the piece
  // was first placed.
  if (piece) piece->OwnerObjectID = ownerObjectID;
  // Runs last, when the piece is filled and registered. It gets null if there was no template to
  // make the piece from.
  BuilderController::OnAddedPieceByServerInitCallBack(piece);
  return piece;
}

void BuildManager::LinkPieceByServer(const std::string& playerID, uint16_t pieceID,
                                     const std::vector<std::shared_ptr<proto::PIECE_LINK_INFO>>* linkInfos) {
  LinkPieceByServer(playerID, GetPiece(playerID, pieceID), linkInfos);
}

void BuildManager::LinkPieceByServer(const std::string& playerID, PieceBehaviour* piece,
                                     const std::vector<std::shared_ptr<proto::PIECE_LINK_INFO>>* linkInfos) {
  // A piece that was not found is passed in as null, and its links are skipped without a log.
  if (!piece || !linkInfos) return;
  for (const auto& link : *linkInfos) {
    // Lists may hold empty places: SendAddPieceMessage writes one for a socket that has gone.
    if (!link) continue;
    // Both ends must already be registered. A link to a piece that is not there yet is skipped and
    // not tried again, so callers place pieces first and link afterwards.
    PieceBehaviour* linked = GetPiece(playerID, static_cast<uint16_t>(link->_linkedPieceID));
    if (linked) piece->LinkPiece(static_cast<uint8_t>(link->_index), linked);
  }
}

void BuildManager::DestroyPieceByServer(const std::string& playerID, uint16_t pieceID, bool isPlayEffect) {
  PieceBehaviour* piece = GetPiece(playerID, pieceID);
  if (!piece) return;
  // The effect starts while the piece still exists. An id that is not found has already returned
  // above, so a repeated deletion does nothing.
  if (isPlayEffect) piece->PlayRemoveEffect();
  DestroyPiece(playerID, piece);
}

// --- The server's changes, deferred ---

void BuildManager::OnReceivedPieceAppearMessage(std::shared_ptr<proto::TSM_INIT_PIECE_INFO> initPieceInfo) {
  Defer([initPieceInfo = std::move(initPieceInfo)] {
    if (initPieceInfo) Instance().ApplyPieceAppear(*initPieceInfo);
  });
}

void BuildManager::ApplyPieceAppear(const proto::TSM_INIT_PIECE_INFO& initPieceInfo) {
  if (!initPieceInfo._piece_info_from_svr) return;
  // A message may hold entries of several players; links wait until every piece of every entry exists.
  const auto entries = *initPieceInfo._piece_info_from_svr;
  // The loop walks a copy of the list. Its shared pointers keep the entries alive, and roleID
  // refers into them, even if a callback run while placing pieces alters the message.
  for (const auto& entry : entries) {
    if (!entry) continue;
    const std::string& roleID = RoleOf(entry->_role_id);
    if (roleID.empty()) {
      LogSubsystem::LogError("BuildManager OnReceivedPieceAppearMessage roleID is Null");
      continue;
    }
    const uint64_t ownerObjectID = entry->_object_id;
    // Pieces already standing take the new owner at once. The mapping on the next line serves
    // later add messages, which do not carry the object id.
    UpdatePieceOwnerObjectID(roleID, ownerObjectID);
    ObjectIDMapping[roleID] = ownerObjectID;

    // Without a territory the origin stays zero, so the records' positions are then read as plain
    // server coordinates.
    Vector3 origin = kZero;
    if (const auto& home = entry->_home_info) {
      const bool valid = home->_territory_info != nullptr;
      if (valid) {
        const auto& territory = *home->_territory_info;
        origin = {territory._territory_x, territory._territory_y, territory._territory_z};
        UpdateOtherTerritory(roleID, origin);
      }
      // A level that is not marked valid counts as 1.
      const int level = home->_level_valid ? static_cast<int>(home->_level) : 1;
      // Called even when the home has no territory, with valid false and a zero origin. The
      // territory is brought up to date before its pieces are placed.
      UpdateTerritory(roleID, valid, origin, level, true);
    }
    if (entry->_piece_info) {
      for (const auto& record : *entry->_piece_info) {
        if (record) PlacePieceByServer(roleID, origin, record.get(), ownerObjectID, true);
      }
    }
    CheckTerritoryModel(roleID);
  }
  for (const auto& entry : entries) {
    // Skips the entries that the first pass skipped. A role that is not empty must be set, which
    // is why it can be read directly below.
    if (!entry || RoleOf(entry->_role_id).empty() || !entry->_piece_info) continue;
    for (const auto& record : *entry->_piece_info) {
      if (record && record->_piece_link_infos && !record->_piece_link_infos->empty())
        LinkPieceByServer(*entry->_role_id, static_cast<uint16_t>(record->_pieceID),
                          record->_piece_link_infos.get());
    }
  }
}

void BuildManager::OnReceivedPieceDisappearMessage(std::string playerID, bool isDiscardTerritory) {
  Defer([playerID = std::move(playerID), isDiscardTerritory] {
    Instance().ApplyPieceDisappear(playerID, isDiscardTerritory);
  });
}

void BuildManager::ApplyPieceDisappear(const std::string& playerID, bool isDiscardTerritory) {
  if (playerID.empty()) {
    LogSubsystem::LogError("BuildManager OnReceivedDelAllPieceInfoMessage playerID is Null");
    return;
  }
  ObjectIDMapping.erase(playerID);
  std::erase_if(OtherTerritoryList, [&](const auto& other) { return other->RoleID == playerID; });
  // The effects of removal play only when the territory itself is given up.
  if (Pieces* pieces = GetPieceList(playerID)) {
    // Removing a piece changes the list, so the loop keeps no iterator and takes the last element
    // each time. The count is fixed at the start: three pieces give at most three passes, so the
    // loop ends even if a removal leaves the list as it was.
    for (size_t left = pieces->size(); left > 0 && !pieces->empty(); --left) {
      const Handle<PieceBehaviour> last = pieces->back();
      // A piece whose object is gone has no id to look up, so its entry is dropped directly.
      if (!last) {
        pieces->pop_back();
        continue;
      }
      DestroyPieceByServer(playerID, last->PieceID, isDiscardTerritory);
    }
  }
  RemoveTerritory(playerID);
  CheckTerritoryModel(playerID);
}

void BuildManager::OnReceivedAddPieceInfoMessage(std::shared_ptr<proto::TSM_ADD_PIECE> addPieceMessageInfo) {
  Defer([addPieceMessageInfo = std::move(addPieceMessageInfo)] {
    if (addPieceMessageInfo) Instance().ApplyAddPieceInfo(*addPieceMessageInfo);
  });
}

void BuildManager::ApplyAddPieceInfo(const proto::TSM_ADD_PIECE& addPieceMessageInfo) {
  const std::string& roleID = RoleOf(addPieceMessageInfo._role_id);
  if (roleID.empty()) {
    LogSubsystem::LogError("BuildManager OnReceivedAddPieceInfoMessage roleID is Null");
    return;
  }
  // The owner was stored by ApplyPieceAppear. For a role not seen there it is 0, which
  // PlacePieceByServer logs.
  const uint64_t* known = FindValue(ObjectIDMapping, roleID);
  const uint64_t ownerObjectID = known ? *known : 0;
  if (!addPieceMessageInfo._piece_info) return;
  // The message carries no territory, so the origin comes from the one the manager already holds
  // for this role.
  PieceBehaviour* piece = PlacePieceByServer(roleID, GetTerritoryOrigin(roleID),
                                             addPieceMessageInfo._piece_info.get(), ownerObjectID, false);
  if (piece && addPieceMessageInfo._piece_info->_piece_link_infos)
    LinkPieceByServer(roleID, piece, addPieceMessageInfo._piece_info->_piece_link_infos.get());
  // The neighbours' changes come after the new piece is registered, since they name it. A change
  // for piece 7 that links to new piece 9 would be skipped if it were applied earlier.
  if (addPieceMessageInfo._change_info) {
    for (const auto& change : *addPieceMessageInfo._change_info) {
      if (change && change->_piece_link_infos)
        LinkPieceByServer(roleID, static_cast<uint16_t>(change->_pieceID), change->_piece_link_infos.get());
    }
  }
  CheckTerritoryModel(roleID);
}

void BuildManager::OnReceivedDelPieceInfoMessage(
    std::shared_ptr<proto::TSM_DEL_PIECE_INFO> delPieceMessageInfo) {
  Defer([delPieceMessageInfo = std::move(delPieceMessageInfo)] {
    if (!delPieceMessageInfo) {
      return LogSubsystem::LogError(
          "BuildManager OnReceivedDelPieceInfoMessage delPieceMessageInfo or "
          "delPieceMessageInfo._del_piece_info_from_svr is Null");
    }
    Instance().ApplyDelPieceInfo(*delPieceMessageInfo);
  });
}

void BuildManager::ApplyDelPieceInfo(const proto::TSM_DEL_PIECE_INFO& delPieceMessageInfo) {
  const std::string& roleID = RoleOf(delPieceMessageInfo._role_id);
  if (roleID.empty()) {
    LogSubsystem::LogError("BuildManager OnReceivedDelPieceInfoMessage roleID is Null");
    return;
  }
  if (delPieceMessageInfo._pieceID) {
    // A copy, so the loop does not depend on the message while pieces are being destroyed.
    const auto ids = *delPieceMessageInfo._pieceID;
    // A deletion named piece by piece plays the effect, unlike a player's disappearance, where the
    // flag decides.
    for (const uint32_t id : ids) DestroyPieceByServer(roleID, static_cast<uint16_t>(id), true);
  }
  CheckTerritoryModel(roleID);
}

void BuildManager::OnReceivedPieceLevelUp(std::string playerID, uint16_t pieceID, uint16_t level,
                                          uint32_t maxHp) {
  Defer([playerID = std::move(playerID), pieceID, level, maxHp] {
    if (playerID.empty())
      return LogSubsystem::LogError("BuildManager OnReceivedPieceLevelUp playerID is Null");
    // Looked up when the action runs, not when the message came, so a piece whose placement was
    // queued earlier is found.
    PieceBehaviour* piece = Instance().GetPiece(playerID, pieceID);
    if (!piece) return LogSubsystem::LogError("BuilderManager OnReceivedPieceLevelUp piece is Null");
    piece->OnLevelUp(level, maxHp);
  });
}

void BuildManager::OnReceivedPieceUpdateHp(std::string playerID, uint16_t pieceID, uint32_t currentHp) {
  Defer([playerID = std::move(playerID), pieceID, currentHp] {
    if (playerID.empty())
      return LogSubsystem::LogError("BuildManager OnReceivedPieceUpdateHp playerID is Null");
    PieceBehaviour* piece = Instance().GetPiece(playerID, pieceID);
    if (!piece) return LogSubsystem::LogError("BuilderManager OnReceivedPieceUpdateHp piece is Null");
    // Only the current hit points come this way; the maximum arrives with a piece's record or its
    // level-up.
    piece->OnUpdateHp(currentHp);
  });
}

void BuildManager::PlayDoorAnimation(std::string roleID, int pieceID, int doorState, bool isIngoreProcess) {
  Defer([roleID = std::move(roleID), pieceID, doorState, isIngoreProcess] {
    // A piece that is not there is passed over without a log, unlike in the two handlers above.
    if (PieceBehaviour* piece = Instance().GetPiece(roleID, static_cast<uint16_t>(pieceID)))
      piece->PlayDoorAnimation(doorState, isIngoreProcess);
  });
}

}  // namespace qx::Building::Manager
