/*
 * Turns live pieces and their links into records of ids and positions that hold no pointer back to
 * the pieces. UpdatePieceInfo::Parse builds the whole tree: the placed piece with its own links,
 * then one PieceChangeInfo for each neighbour in the collected changes. Failure is told by null,
 * and below the top record the nulls are stored, so a reader of the lists has to test the entries.
 */
#include "building/manager/snapshot_records.h"

#include "building/socket/socket_behaviour.h"

namespace qx::Building::Message {

namespace {

void Append(SocketLinkInfoList& list, std::shared_ptr<SocketLinkInfo> entry) {
  if (!list) list = std::make_shared<SocketLinkInfoList::element_type>();
  list->push_back(std::move(entry));
}

}  // namespace

std::shared_ptr<SocketLinkInfo> SocketLinkInfo::Parse(const Socket::SocketBehaviour* socket,
                                                      const PieceBehaviour* linkedPiece) {
  if (!socket || !linkedPiece || !linkedPiece->Life().IsAlive()) return nullptr;
  // The record holds the socket's Index, a different field from the SocketID that
  // PieceBehaviour::GetSocket looks up.
  return std::make_shared<SocketLinkInfo>(socket->Index, linkedPiece->PieceID);
}

std::shared_ptr<SocketLinkInfo> SocketLinkInfo::Parse(const Piece::PieceLinkedInfo* linkedInfo) {
  if (!linkedInfo) return nullptr;
  return Parse(linkedInfo->LinkedSocket.get(), linkedInfo->LinkedPiece.Get());
}

std::shared_ptr<PieceInfo> PieceInfo::Parse(const PieceBehaviour* piece) {
  if (!piece || !piece->Life().IsAlive()) return nullptr;
  auto info =
      std::make_shared<PieceInfo>(static_cast<uint16_t>(piece->PieceDataID), piece->PieceID, piece->GroupID,
                                  piece->BuildingLayer, piece->CurrentPosition(), piece->CurrentRotation());
  // A link whose piece has died still takes a place: of three own links with the second one dead,
  // the list holds an entry, a null and an entry.
  for (const auto& linked : piece->LinkedPieceInfos) {
    if (piece->CheckInitiativeLink(linked.get()))
      info->AddSocketLinkInfo(SocketLinkInfo::Parse(linked.get()));
  }
  return info;
}

void PieceInfo::AddSocketLinkInfo(std::shared_ptr<SocketLinkInfo> socketInfo) {
  Append(SocketLinkInfoList, std::move(socketInfo));
}

std::shared_ptr<PieceChangeInfo> PieceChangeInfo::Parse(
    const PieceBehaviour* piece, const PieceBehaviour* linkedPiece,
    const std::vector<std::shared_ptr<Socket::SocketBehaviour>>* socketList) {
  if (!piece) return nullptr;
  auto change = std::make_shared<PieceChangeInfo>(piece->PieceID);
  // A neighbour without sockets changed nothing: its record has no list.
  if (!socketList) return change;
  for (const auto& socket : *socketList)
    change->AddLinkedSocketInfo(SocketLinkInfo::Parse(socket.get(), linkedPiece));
  return change;
}

void PieceChangeInfo::AddLinkedSocketInfo(std::shared_ptr<SocketLinkInfo> socketInfo) {
  Append(SocketLinkInfoList, std::move(socketInfo));
}

std::shared_ptr<UpdatePieceInfo> UpdatePieceInfo::Parse(
    const PieceBehaviour* piece, const PieceLinkedStateChangeCollecter& changedLinkedInfoList) {
  // Done first because it also proves the piece alive; the link entries made from it below are
  // then null only for a null socket.
  auto pieceInfo = PieceInfo::Parse(piece);
  if (!pieceInfo) return nullptr;
  // Made even when no neighbour changed, so this list is empty then, where a record's socket list
  // would be null.
  auto changes = std::make_shared<PieceChangeInfoList::element_type>();
  for (const auto& [neighbour, sockets] : changedLinkedInfoList)
    changes->push_back(PieceChangeInfo::Parse(neighbour.Get(), piece, &sockets));
  return std::make_shared<UpdatePieceInfo>(std::move(pieceInfo), std::move(changes));
}

}  // namespace qx::Building::Message
