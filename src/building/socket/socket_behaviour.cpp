/*
 * Registers the socket types with reflection and does the occupancy and linking work of a socket.
 * A socket takes its world pose from its owner, and its list of offsets decides which pieces fit.
 * LinkPiece checks the offsets, records the occupant and then has both pieces record the link;
 * InitCanLinkPiece sends pieces found by a physics query down the same path. Occupants are held
 * both in a list and in a map by piece ID, which share their records and must change together.
 */
#include "building/socket/socket_behaviour.h"

#include "building/extensions/physic_extension.h"
#include "building/piece_behaviour.h"
#include "core/game_layer.h"
#include "engine/reflection/declare.h"

namespace qx {

using namespace Building::Socket;

QX_ENUM(SocketType, {"Socket", SocketType::Socket}, {"Attachment", SocketType::Attachment});
QX_ENUM(SocketBehaviourDirection, {"Up", SocketBehaviourDirection::Up},
        {"Center", SocketBehaviourDirection::Center});
QX_ENUM(OffsetRefererType, {"ByPiece", OffsetRefererType::ByPiece},
        {"ByCategory", OffsetRefererType::ByCategory});

QX_TYPE(Offset) {
  type.Field("Referer", &Offset::Referer).Field("PieceTypeID", &Offset::PieceTypeID);
  type.Field("CategoryID", &Offset::CategoryID).Field("Position", &Offset::Position);
  type.Field("Rotation", &Offset::Rotation);
}

// The occupancy containers, BusySpaces and BusySpaceMap, are not registered as fields here.
QX_TYPE(SocketBehaviour) {
  using S = SocketBehaviour;
  type.Field("SocketID", &S::SocketID).Field("Type", &S::Type).Field("Radius", &S::Radius);
  type.Field("Center", &S::Center).Field("AttachmentBounds", &S::AttachmentBounds);
  type.Field("IsDisabled", &S::IsDisabled).Field("Adsorbable", &S::Adsorbable);
  type.Field("IncreaseLayer", &S::IncreaseLayer).Field("ApplyCustomRotateType", &S::ApplyCustomRotateType);
  type.Field("PartOffsets", &S::PartOffsets).Field("Direction", &S::Direction);
  type.Field("ShowDebug", &S::ShowDebug).Field("Index", &S::Index).Field("OwnerPiece", &S::OwnerPiece);
  type.Field("LocalPosition", &S::LocalPosition).Field("LocalRotation", &S::LocalRotation);
}

namespace Building::Socket {

using Extensions::PhysicExtension;

void SocketBehaviour::InitSocket(int32_t socketID, Handle<PieceBehaviour> owner, uint32_t socketIndex,
                                 float radius, SocketBehaviourDirection direction, bool adsorbable,
                                 int increaseLayer, int32_t applyCustomRotateType) {
  SocketID = socketID;
  OwnerPiece = owner;
  Index = socketIndex;
  Radius = radius;
  Direction = direction;
  IncreaseLayer = static_cast<uint8_t>(increaseLayer);
  ApplyCustomRotateType = applyCustomRotateType;
  Adsorbable = adsorbable;
  // This comes last so that the owner receives a socket whose fields are set. shared_from_this
  // needs a shared_ptr that already owns the socket, and throws std::bad_weak_ptr otherwise.
  if (owner) owner->AddSocket(shared_from_this());
}

Vector3 SocketBehaviour::GetPosition() const {
  return OwnerPiece ? OwnerPiece->Object().TransformPoint(LocalPosition) : LocalPosition;
}

Quaternion SocketBehaviour::GetRotation() const {
  return OwnerPiece ? OwnerPiece->Object().Rotation() * LocalRotation : LocalRotation;
}

// Only a turn and a shift are applied to the argument: for an unturned socket at (1, 0, 0), the
// point (0, 2, 0) gives (1, 2, 0).
Vector3 SocketBehaviour::TransformPosition(const Vector3& localPosition) const {
  return GetPosition() + GetRotation() * localPosition;
}

bool SocketBehaviour::IsActive() const { return OwnerPiece && OwnerPiece->Object().IsActiveInHierarchy(); }

std::shared_ptr<Offset> SocketBehaviour::GetOffset(const PieceBehaviour* piece) const {
  if (!piece) return nullptr;
  for (const std::shared_ptr<Offset>& offset : PartOffsets) {
    if (!offset) continue;
    // A referer other than ByCategory compares the piece type. The first match wins, so the order
    // of PartOffsets matters when a piece fits several.
    if (offset->Referer == OffsetRefererType::ByCategory ? offset->CategoryID == piece->CategoryID
                                                         : offset->PieceTypeID == piece->PieceTypeID)
      return offset;
  }
  return nullptr;
}

bool SocketBehaviour::AllowPiece(const PieceBehaviour* piece) const { return GetOffset(piece) != nullptr; }

bool SocketBehaviour::CheckOccupancy(const PieceBehaviour* piece) const {
  if (!piece || OwnerPiece == piece) return false;
  // The match is by category while the map is keyed by piece ID, hence the walk over the list.
  // Records whose Piece is null do not count.
  return std::ranges::any_of(BusySpaces, [&](const std::shared_ptr<Piece::Occupancy>& occupancy) {
    return occupancy && occupancy->Piece && occupancy->Piece->CategoryID == piece->CategoryID;
  });
}

void SocketBehaviour::AddOccupancy(PieceBehaviour* piece) {
  if (!piece || BusySpaceMap.contains(piece->PieceID)) return;
  auto occupancy = std::make_shared<Piece::Occupancy>(piece);
  // The map copies the pointer before the list takes it by move, which leaves the local one empty.
  BusySpaceMap.emplace(piece->PieceID, occupancy);
  BusySpaces.push_back(std::move(occupancy));
}

void SocketBehaviour::RemoveOccupancy(const PieceBehaviour* piece) {
  if (!piece) return;
  const auto found = BusySpaceMap.find(piece->PieceID);
  if (found == BusySpaceMap.end()) return;
  // The list goes first: erasing the map entry would invalidate the iterator that names the
  // record.
  std::erase(BusySpaces, found->second);
  BusySpaceMap.erase(found);
}

void SocketBehaviour::ResetSocket() {
  BusySpaces.clear();
  BusySpaceMap.clear();
}

bool SocketBehaviour::LinkPiece(PieceBehaviour* piece) {
  // This also turns away null, since GetOffset finds nothing for it, so the piece can be
  // dereferenced below.
  if (!AllowPiece(piece)) return false;
  AddOccupancy(piece);
  const std::shared_ptr<SocketBehaviour> self = shared_from_this();
  // Without an owner the occupancy still stands and the result is true; just the two links are
  // left out.
  if (OwnerPiece) OwnerPiece->LinkPiece(piece, self);
  if (OwnerPiece) piece->LinkPiece(OwnerPiece.Get(), self);
  return true;
}

void SocketBehaviour::InitCanLinkPiece() {
  if (!OwnerPiece) return;
  const auto& touched = PhysicExtension::GetNeighborsTypeBySphere<PieceBehaviour>(
      GetPosition(), Radius, MaskOf(GameLayer::LAYER_PIECE), 0);
  for (const Handle<PieceBehaviour>& piece : touched) {
    // The first null entry ends the walk, and entries after it are not visited.
    if (!piece) break;
    if (piece == OwnerPiece.Get() || !piece->IsLocalCharacterPiece() ||
        piece->GroupID != OwnerPiece->GroupID || !AllowPiece(piece.Get()))
      continue;
    LinkPiece(piece.Get());
  }
}

}  // namespace Building::Socket
}  // namespace qx
