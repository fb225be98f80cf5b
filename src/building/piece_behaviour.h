#pragma once

#include <memory>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"

namespace qx {

class PieceBehaviour;

// --- What the build manager calls of a piece, its sockets and links. ---------------------------------------
// TODO(building): these are the smallest forms of the piece's own members; the piece's full class replaces
// this block (state looks, models and effects, sockets' offsets, neighbour search, support force).
namespace Building::Piece {

enum class StateType : int32_t { Preview = 0, Editor = 1, Placed = 2 };

}  // namespace Building::Piece

namespace Building::Socket {

// A point of a piece at which another piece joins it.
class SocketBehaviour : public std::enable_shared_from_this<SocketBehaviour> {
 public:
  int32_t SocketID = 0;
  uint32_t Index = 0;  // What a link names on the wire.
  Handle<PieceBehaviour> OwnerPiece;

  // Records the link on both pieces.
  bool LinkPiece(PieceBehaviour* piece);
};

// A pooled trigger that stands on a socket while the pieces around a placement look for each other.
class SocketCollider : public Component {
 public:
  void InitSocketCollider(std::shared_ptr<SocketBehaviour> socketInfo, Handle<PieceBehaviour> bindPiece) {
    BindSocketInfo = std::move(socketInfo);
    BindPiece = std::move(bindPiece);
  }
  void ResetSocketCollider() {
    BindSocketInfo = nullptr;
    BindPiece = nullptr;
  }
  bool IsReset() const { return !BindPiece || !BindSocketInfo; }

  Handle<PieceBehaviour> BindPiece;
  std::shared_ptr<SocketBehaviour> BindSocketInfo;
};

}  // namespace Building::Socket

namespace Building::Piece {

// One link between two pieces, held by both: the other piece, and the socket that joins them.
class PieceLinkedInfo {
 public:
  PieceLinkedInfo(Handle<PieceBehaviour> linkedPiece, std::shared_ptr<Socket::SocketBehaviour> linkedSocket)
      : LinkedPiece(std::move(linkedPiece)), LinkedSocket(std::move(linkedSocket)) {}

  Handle<PieceBehaviour> LinkedPiece;
  std::shared_ptr<Socket::SocketBehaviour> LinkedSocket;
};

}  // namespace Building::Piece

// Per neighbouring piece, in the order met, its sockets whose link state changed.
using PieceLinkedStateChangeCollecter =
    OrderedMap<Handle<PieceBehaviour>, std::vector<std::shared_ptr<Building::Socket::SocketBehaviour>>>;
// --- End of what the build manager calls.
// -------------------------------------------------------------------

// A building piece.
// TODO(building): these are only the fields that hit reports and the build manager read.
class PieceBehaviour : public Component {
 public:
  uint16_t PieceID = 0, PieceCurrentLevel = 0;
  int PieceDataID = 0;
  std::string PlayerRoleID;
  uint64_t OwnerObjectID = 0;

  // --- What the build manager calls. TODO(building): replaced by the piece's full class. ---
  using SocketBehaviour = Building::Socket::SocketBehaviour;
  using PieceLinkedInfo = Building::Piece::PieceLinkedInfo;
  using StateType = Building::Piece::StateType;

  int32_t SystemTypeID = 0;
  uint32_t PieceCurrentHp = 2147483647, PieceMaxHp = 2147483647;
  int32_t BuildSubLayer = 1;
  Bounds MeshBounds{};
  uint16_t GroupID = 0;
  uint8_t BuildingLayer = 0;
  StateType CurrentState = StateType::Placed;
  bool CurrentIsShowModelObj = true;
  std::vector<std::shared_ptr<SocketBehaviour>> Sockets;
  std::unordered_map<int32_t, std::shared_ptr<SocketBehaviour>> SocketMap;
  std::vector<std::shared_ptr<PieceLinkedInfo>> LinkedPieceInfos;

  void InitPiece() {
    for (const auto& socket : Sockets) {
      if (socket) SocketMap.try_emplace(socket->SocketID, socket);
    }
    Object().SetActive(true);
  }
  void FillInstanceInfo(const std::string& roleID, int dataID, uint16_t pieceID, uint16_t gourpID,
                        uint8_t buildingLayer, uint16_t level, uint32_t currentHp, uint32_t maxHp) {
    PlayerRoleID = roleID;
    PieceDataID = static_cast<uint16_t>(dataID);
    PieceID = pieceID;
    GroupID = gourpID;
    BuildingLayer = buildingLayer;
    PieceCurrentLevel = level;
    PieceCurrentHp = currentHp;
    PieceMaxHp = maxHp;
  }
  void Placed(const std::string& playerRoleID) {
    PlayerRoleID = playerRoleID;
    CurrentState = StateType::Placed;
  }
  void PlayUpdateLevelEffect() {}
  void PlayRemoveEffect() {}
  void ClearEditModeMaterial() {}
  void PlayDoorAnimation(int /*doorState*/, bool /*isIngoreProcess*/) {}
  void SetModelObjState(bool isShow) { CurrentIsShowModelObj = isShow; }
  void OnLevelUp(uint16_t level, uint32_t maxHp) {
    PieceCurrentLevel = level;
    PieceMaxHp = maxHp;
    PlayUpdateLevelEffect();
  }
  void OnUpdateHp(uint32_t currentHp) { PieceCurrentHp = currentHp; }

  Bounds MeshBoundsToWorld() const {
    return {Object().TransformPoint(MeshBounds.center), MeshBounds.extents};
  }
  Vector3 CurrentPosition() const { return Object().Position(); }
  Vector3 CurrentRotation() const { return Object().EulerAngles(); }
  int GetFullLayer() const { return BuildingLayer * 100 + BuildSubLayer; }
  void RefreshForce(int /*calculateForceIndex*/) {}
  bool CheckPlacementForce() const { return true; }

  // A piece that touches no socket stands on the first layer.
  void CalculateSocketLinkState(PieceLinkedStateChangeCollecter& /*collecter*/) {
    if (CurrentState != StateType::Preview) BuildingLayer = 1;
  }
  bool CheckInitiativeLink(const PieceLinkedInfo* linkedInfo) const {
    return linkedInfo && linkedInfo->LinkedSocket && linkedInfo->LinkedSocket->OwnerPiece.Get() == this;
  }
  std::shared_ptr<PieceLinkedInfo> LinkPiece(PieceBehaviour* piece, std::shared_ptr<SocketBehaviour> socket) {
    if (!socket || !piece) return nullptr;
    for (const auto& info : LinkedPieceInfos) {
      if (info->LinkedPiece.Get() != piece) continue;
      if (socket->OwnerPiece.Get() == this && info->LinkedSocket->OwnerPiece.Get() != this)
        info->LinkedSocket = socket;
      return info;
    }
    return LinkedPieceInfos.emplace_back(std::make_shared<PieceLinkedInfo>(piece, std::move(socket)));
  }
  void LinkPiece(uint8_t socketID, PieceBehaviour* linkedPieceBehaviour) {
    const auto socket = SocketMap.find(socketID);
    if (linkedPieceBehaviour && socket != SocketMap.end()) socket->second->LinkPiece(linkedPieceBehaviour);
  }
  void DestroyPiece(PieceLinkedStateChangeCollecter* /*collecter*/) {
    if (CurrentState == StateType::Preview) return;
    for (const auto& info : LinkedPieceInfos) {
      if (PieceBehaviour* other = info->LinkedPiece.Get())
        std::erase_if(other->LinkedPieceInfos,
                      [&](const auto& back) { return back->LinkedPiece.Get() == this; });
    }
    Reset();
  }
  void Reset() {
    PieceDataID = PieceID = GroupID = BuildingLayer = PieceCurrentLevel = 0;
    PieceCurrentHp = PieceMaxHp = 2147483647;
    PlayerRoleID.clear();
    CurrentState = StateType::Placed;
    Object().SetActive(false);
    Object().SetParent(nullptr);
    LinkedPieceInfos.clear();
    CurrentIsShowModelObj = true;
  }
  // --- End of what the build manager calls. ---
};

inline bool Building::Socket::SocketBehaviour::LinkPiece(PieceBehaviour* piece) {
  PieceBehaviour* owner = OwnerPiece.Get();
  if (!piece || !owner) return false;
  owner->LinkPiece(piece, shared_from_this());
  piece->LinkPiece(owner, shared_from_this());
  return true;
}

}  // namespace qx
