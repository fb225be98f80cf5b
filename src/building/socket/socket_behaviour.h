#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "building/piece_linked_info.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"

namespace qx::Building::Socket {

enum class SocketType : int32_t { Socket = 0, Attachment = 1 };  // A sphere collider, or a box.
// An Up link holds the linked piece from below; a Center link joins neighbours side by side.
enum class SocketBehaviourDirection : int32_t { Up = 0, Center = 1 };
enum class OffsetRefererType : int32_t { ByPiece = 0, ByCategory = 1 };

// A kind of piece that a socket accepts, and where such a piece sits: at `Position` in the socket's frame,
// turned by `Rotation` (Euler degrees).
struct Offset {
  OffsetRefererType Referer = OffsetRefererType::ByPiece;
  int32_t PieceTypeID = 0;
  int32_t CategoryID = 0;
  Vector3 Position;
  Vector3 Rotation;
};

// A point of a piece, in the piece's space, at which other pieces attach. The scripts make them and add
// them to their piece; a copy of a piece carries copies of its sockets.
class SocketBehaviour : public std::enable_shared_from_this<SocketBehaviour> {
 public:
  void InitSocket(int32_t socketID, Handle<PieceBehaviour> owner, uint32_t socketIndex, float radius,
                  SocketBehaviourDirection direction, bool adsorbable, int increaseLayer,
                  int32_t applyCustomRotateType);

  void SetLocalPosition(const Vector3& localPosition) { LocalPosition = localPosition; }
  void SetLocalPosition(float x, float y, float z) { LocalPosition = {x, y, z}; }
  const Vector3& GetLocalPosition() const { return LocalPosition; }
  void SetLocalRotation(float x, float y, float z) { LocalRotation = Euler({x, y, z}); }
  const Quaternion& GetLocalRotation() const { return LocalRotation; }

  // In the world, through the owner's pose; the local values alone without an owner.
  Vector3 GetPosition() const;
  Quaternion GetRotation() const;
  Vector3 TransformPosition(const Vector3& localPosition) const;

  // Whether the owner's object is active in the hierarchy.
  bool IsActive() const;
  void UpdateActive(bool /*active*/) {}
  void EnabledSocket() { IsDisabled = false; }
  void DisabledSocket() { IsDisabled = true; }

  // Whether some offset takes the piece, by its category or its piece type. No offsets take nothing.
  bool AllowPiece(const PieceBehaviour* piece) const;
  // The first offset that takes it.
  std::shared_ptr<Offset> GetOffset(const PieceBehaviour* piece) const;

  // Whether a piece of the same category occupies it already; never for its own piece.
  bool CheckOccupancy(const PieceBehaviour* piece) const;
  void AddOccupancy(PieceBehaviour* piece);
  void RemoveOccupancy(const PieceBehaviour* piece);
  void ResetSocket();

  // Occupies it with the piece and links the piece and the owner through it, if it takes the piece.
  bool LinkPiece(PieceBehaviour* piece);
  // Links the local player's pieces of the owner's group that touch its sphere.
  void InitCanLinkPiece();

  int32_t SocketID = 0;
  SocketType Type = SocketType::Socket;
  float Radius = 0.5f;
  Vector3 Center;             // Of the sphere collider, relative to the socket.
  Bounds AttachmentBounds;    // Of the box collider of an attachment.
  bool IsDisabled = false;    // While the owner is not placed.
  bool Adsorbable = true;     // Previews may snap to it.
  uint8_t IncreaseLayer = 0;  // Storeys added to the owner's for a piece linked through it.
  int32_t ApplyCustomRotateType = 0;
  std::vector<std::shared_ptr<Offset>> PartOffsets;
  std::vector<std::shared_ptr<Piece::Occupancy>> BusySpaces;
  std::unordered_map<uint16_t, std::shared_ptr<Piece::Occupancy>> BusySpaceMap;  // By piece id.
  bool ShowDebug = true;
  uint32_t Index = 0;  // Names the socket to the server in links.
  Handle<PieceBehaviour> OwnerPiece;
  Vector3 LocalPosition;
  Quaternion LocalRotation = kIdentity;

  SocketBehaviourDirection Direction = SocketBehaviourDirection::Up;
};

}  // namespace qx::Building::Socket
