// The sockets and links of a piece.
#include "building/extensions/physic_extension.h"
#include "building/piece_behaviour.h"

#include "building/build_manager.h"
#include "building/socket/socket_behaviour.h"
#include "building/socket/socket_collider.h"
#include "core/game_layer.h"

namespace qx {
namespace {

using Building::Extensions::PhysicExtension;
using Building::Socket::SocketBehaviourDirection;
using Building::Socket::SocketCollider;

constexpr LayerMask kPieceLayer = MaskOf(GameLayer::LAYER_PIECE);

// With trigger colliders taking part, whatever the global setting.
constexpr int kWithTriggers = 0;

}  // namespace

// Null entries in the socket list are tolerated here, as in the other loops over it.
void PieceBehaviour::UpdateSocketEnable(bool isEnable) {
  for (const auto& socket : Sockets) {
    if (!socket) continue;
    if (isEnable) {
      socket->EnabledSocket();
    } else {
      socket->DisabledSocket();
    }
  }
}

void PieceBehaviour::EnabledSocketCollider() {
  for (const auto& socket : Sockets) {
    if (socket) BuildManager::Instance().BindSocketCollider(socket, this);
  }
}

// Prepares the colliders that the later socket query looks for: old bindings are dropped first,
// then the pieces around this one get theirs. The search box is larger than the mesh box by the
// detector scale, so at 1.2 a half-size of 2 searches 2.4.
void PieceBehaviour::UpdateNeighborsDetector() {
  BuildManager::Instance().ResetBindedSocketCollider();
  const Bounds box = MeshBoundsToWorld();
  const auto neighbors = PhysicExtension::GetNeighborsTypeByBox<PieceBehaviour>(
      box.center, box.extents * NeighborsDetectorBoundsScale, Object().Rotation(), kPieceLayer,
      kWithTriggers);
  for (const Handle<PieceBehaviour>& neighbor : neighbors) {
    // The box also covers this piece itself, which is left to the state check below: outside the
    // Placed state its own sockets get no colliders here.
    if (neighbor && neighbor != this) neighbor->EnabledSocketCollider();
  }
  if (_CurrentState == StateType::Placed) EnabledSocketCollider();
  // The queries that follow find the colliders where they now stand.
  Physics::SyncTransforms();
}

// The order matters: the colliders must be bound before the last step searches for them. In the
// Preview state links and layer stay as they were. The collecter may be null when nobody needs the
// changes.
void PieceBehaviour::CalculateSocketLinkState(PieceLinkedStateChangeCollecter* linkedStateChangeCollecter) {
  if (_CurrentState == StateType::Preview) return;
  UpdateNeighborsDetector();
  InitSocketCanLinkPieces();
  InitPieceCanLinkSockets(linkedStateChangeCollecter);
}

void PieceBehaviour::InitSocketCanLinkPieces() {
  for (const auto& socket : Sockets) {
    if (socket) socket->InitCanLinkPiece();
  }
}

// The reverse of the step before: here the sockets of other pieces are matched against this piece,
// and its building layer is derived from those that accept it.
void PieceBehaviour::InitPieceCanLinkSockets(PieceLinkedStateChangeCollecter* linkedStateChangeCollecter) {
  const Bounds box = MeshBoundsToWorld();
  const auto colliders = PhysicExtension::GetNeighborsTypeByBox<SocketCollider>(
      box.center, box.extents, Object().Rotation(), kPieceLayer, kWithTriggers);

  // These starting values decide the case without any match: -1 means no layer from below, and the
  // piece then gets layer 1.
  int up_layer = -1, center_layer = 1;
  for (const Handle<SocketCollider>& collider : colliders) {
    // The reset check comes before the binding is read, since the socket is dereferenced straight
    // away.
    if (!collider || collider->IsReset()) continue;
    const std::shared_ptr<SocketBehaviour> socket = collider->BindSocketInfo;
    const Handle<PieceBehaviour> other = socket->OwnerPiece;
    // The query also returns this piece's own sockets, which must not link it to itself. The owner
    // has to be in the same group and pass the local character check.
    if (!other || !other->IsLocalCharacterPiece() || other->GroupID != GroupID ||
        std::ranges::find(Sockets, socket) != Sockets.end() || !socket->AllowPiece(this))
      continue;
    // Unless asked to be loose, the socket's sphere must reach the piece itself, not merely its box.
    if (PreciseDetection && !PhysicExtension::CheckSphereAndTargetIntersect<PieceBehaviour>(
                                this, socket->GetPosition(), socket->Radius, kPieceLayer, kWithTriggers))
      continue;

    // Only a link call that reports true is collected, under the socket's owner. The layer below
    // is taken into account whatever the call returned, so repeating the calculation still finds
    // it.
    if (socket->LinkPiece(this) && linkedStateChangeCollecter)
      (*linkedStateChangeCollecter)[other].push_back(socket);
    const int layer = other->BuildingLayer + socket->IncreaseLayer;
    if (socket->Direction == SocketBehaviourDirection::Center) {
      center_layer = layer;
    } else {
      up_layer = std::max(up_layer, layer);
    }
  }
  // A layer from a socket that is not Center wins even when it is lower: with 2 and 3 from such
  // sockets and 5 from a Center one, the piece gets 3.
  BuildingLayer = static_cast<uint8_t>(up_layer >= 0 ? up_layer : center_layer);
}

// Keeps one link per other piece, however many sockets join them. The map and the list share the
// same info object, so replacing its socket shows in both and the link keeps its place in the
// order.
std::shared_ptr<PieceBehaviour::PieceLinkedInfo> PieceBehaviour::LinkPiece(
    PieceBehaviour* piece, const std::shared_ptr<SocketBehaviour>& socket) {
  if (!socket || !piece) return nullptr;
  const Handle<PieceBehaviour> other(piece);
  const auto found = LinkedPieceMap.find(other);
  if (found == LinkedPieceMap.end()) {
    auto info = std::make_shared<PieceLinkedInfo>(other, socket);
    LinkedPieceMap.emplace(other, info);
    LinkedPieceInfos.push_back(info);
    return info;
  }
  // A link through one of this piece's own sockets wins over one through the other piece's.
  if (CheckInitiativeLink(socket.get()) && !CheckInitiativeLink(found->second.get()))
    found->second->ReplaceSocket(socket);
  return found->second;
}

// Goes through the socket's own link call rather than adding to the link list directly; an id
// without a socket does nothing.
void PieceBehaviour::LinkPiece(int socketID, PieceBehaviour* linkedPieceBehaviour) {
  if (!linkedPieceBehaviour) return;
  if (const auto socket = GetSocket(static_cast<uint8_t>(socketID))) socket->LinkPiece(linkedPieceBehaviour);
}

// Clears this piece's side only: map, list and the occupancy of its sockets. The other piece keeps
// its link until it is asked as well.
std::shared_ptr<PieceBehaviour::PieceLinkedInfo> PieceBehaviour::UnlinkPiece(const PieceBehaviour* piece) {
  const auto found = LinkedPieceMap.find(Handle<PieceBehaviour>(const_cast<PieceBehaviour*>(piece)));
  if (!piece || found == LinkedPieceMap.end()) return nullptr;
  // This copy keeps the link alive after both containers drop it, as the caller may still need its
  // socket.
  std::shared_ptr<PieceLinkedInfo> info = found->second;
  LinkedPieceMap.erase(found);
  std::erase(LinkedPieceInfos, info);
  for (const auto& socket : Sockets) {
    if (socket) socket->RemoveOccupancy(piece);
  }
  return info;
}

void PieceBehaviour::UnlinkAllPiece(PieceLinkedStateChangeCollecter* linkedStateChangeCollecter) {
  // From the last link to the first, as each unlink shortens the list.
  const auto infos = LinkedPieceInfos;
  for (auto it = infos.rbegin(); it != infos.rend(); ++it) {
    const Handle<PieceBehaviour> other = (*it)->LinkedPiece;
    // A link whose piece is gone has no other side to clear and is passed over.
    if (!other) continue;
    UnlinkPiece(other.Get());
    const std::shared_ptr<PieceLinkedInfo> theirs = other->UnlinkPiece(this);
    // Reported only when the joining socket belongs to the other piece, whose socket has just
    // become free; links through this piece's own sockets are not collected.
    if (linkedStateChangeCollecter && theirs && other->CheckInitiativeLink(theirs.get()))
      (*linkedStateChangeCollecter)[other].push_back(theirs->LinkedSocket);
  }
}

bool PieceBehaviour::CheckInitiativeLink(const PieceLinkedInfo* linkedInfo) const {
  return linkedInfo && CheckInitiativeLink(linkedInfo->LinkedSocket.get());
}

// Ownership of the socket decides, so for a link through one piece's socket this is true on that
// piece and false on the other. Null gives false in both overloads.
bool PieceBehaviour::CheckInitiativeLink(const SocketBehaviour* socketInfo) const {
  return socketInfo && socketInfo->OwnerPiece == this;
}

}  // namespace qx
