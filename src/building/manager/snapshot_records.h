#pragma once

#include <memory>
#include <vector>

#include "building/piece_behaviour.h"

namespace qx::Building::Message {

// A placement as the client sees it: the piece with its own links, and what changed for its neighbours.
// Unlike the request to the server, positions stay in client coordinates.

// One link of a socket.
class SocketLinkInfo {
 public:
  SocketLinkInfo(uint32_t index, uint16_t linkedPieceID) : SocketIndex(index), LinkedPieceID(linkedPieceID) {}

  // Null without a socket or a live linked piece.
  static std::shared_ptr<SocketLinkInfo> Parse(const Socket::SocketBehaviour* socket,
                                               const PieceBehaviour* linkedPiece);
  static std::shared_ptr<SocketLinkInfo> Parse(const Piece::PieceLinkedInfo* linkedInfo);

  uint32_t SocketIndex = 0;
  uint16_t LinkedPieceID = 0;
};

using SocketLinkInfoList = std::shared_ptr<std::vector<std::shared_ptr<SocketLinkInfo>>>;

// One placed piece. Its list is absent until the first link is added.
class PieceInfo {
 public:
  PieceInfo(uint16_t dataID, uint16_t pieceID, uint16_t groupID, uint8_t buildingLayer,
            const Vector3& position, const Vector3& rotation)
      : PieceDataID(dataID),
        PieceID(pieceID),
        GroupID(groupID),
        BuildingLayer(buildingLayer),
        Position(position),
        Rotation(rotation) {}

  // Null for no piece. Takes the links that the piece made through its own sockets.
  static std::shared_ptr<PieceInfo> Parse(const PieceBehaviour* piece);
  // A null entry is kept too.
  void AddSocketLinkInfo(std::shared_ptr<SocketLinkInfo> socketInfo);

  uint16_t PieceDataID = 0, PieceID = 0, GroupID = 0;
  uint8_t BuildingLayer = 0;
  Vector3 Position{}, Rotation{};  // World position in client coordinates; Euler angles in degrees.
  Message::SocketLinkInfoList SocketLinkInfoList;
};

// The new links of one neighbouring piece.
class PieceChangeInfo {
 public:
  explicit PieceChangeInfo(uint16_t pieceID) : PieceID(pieceID) {}

  // Each socket of the neighbour's list gives one entry, null where the linked piece is gone.
  static std::shared_ptr<PieceChangeInfo> Parse(
      const PieceBehaviour* piece, const PieceBehaviour* linkedPiece,
      const std::vector<std::shared_ptr<Socket::SocketBehaviour>>* socketList);
  void AddLinkedSocketInfo(std::shared_ptr<SocketLinkInfo> socketInfo);

  uint16_t PieceID = 0;
  Message::SocketLinkInfoList SocketLinkInfoList;
};

using PieceChangeInfoList = std::shared_ptr<std::vector<std::shared_ptr<PieceChangeInfo>>>;

// One placement.
class UpdatePieceInfo {
 public:
  UpdatePieceInfo(std::shared_ptr<Message::PieceInfo> pieceInfo,
                  PieceChangeInfoList otherChangedPieceInfoList)
      : PieceInfo(std::move(pieceInfo)), OtherChangedPieceInfoList(std::move(otherChangedPieceInfoList)) {}

  // From the piece and the link changes that its placement collected; null for no piece.
  static std::shared_ptr<UpdatePieceInfo> Parse(const PieceBehaviour* piece,
                                                const PieceLinkedStateChangeCollecter& changedLinkedInfoList);

  std::shared_ptr<Message::PieceInfo> PieceInfo;
  PieceChangeInfoList OtherChangedPieceInfoList;
};

}  // namespace qx::Building::Message
