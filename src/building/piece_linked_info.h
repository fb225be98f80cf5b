#pragma once

#include <memory>

#include "engine/base/handle.h"

namespace qx {
class PieceBehaviour;
namespace Building::Socket {
class SocketBehaviour;
}  // namespace Building::Socket
}  // namespace qx

namespace qx::Building::Piece {

// One piece that occupies a socket.
struct Occupancy {
  Occupancy() = default;
  explicit Occupancy(Handle<PieceBehaviour> piece) : Piece(std::move(piece)) {}

  Handle<PieceBehaviour> Piece;
};

// One link between two pieces, as one of them holds it: the other piece, and the socket that joins them,
// which belongs to one of the two. A link is the piece's own initiative when the socket is its own.
class PieceLinkedInfo {
 public:
  PieceLinkedInfo() = default;
  PieceLinkedInfo(Handle<PieceBehaviour> linkedPiece, std::shared_ptr<Socket::SocketBehaviour> linkedSocket)
      : LinkedPiece(std::move(linkedPiece)), LinkedSocket(std::move(linkedSocket)) {}

  void ReplaceSocket(std::shared_ptr<Socket::SocketBehaviour> linkedSocket) {
    LinkedSocket = std::move(linkedSocket);
  }

  Handle<PieceBehaviour> LinkedPiece;
  std::shared_ptr<Socket::SocketBehaviour> LinkedSocket;
};

}  // namespace qx::Building::Piece
