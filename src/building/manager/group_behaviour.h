#pragma once

#include "building/piece_behaviour.h"
#include "engine/base/ordered_map.h"

namespace qx::Building::Group {

// The pieces of one player that were built together, by piece id.
class GroupBehaviour {
 public:
  GroupBehaviour(std::string playerID, uint16_t groupID) : PlayerID(std::move(playerID)), GroupID(groupID) {}

  int PieceCount() const { return static_cast<int>(PieceList.size()); }
  bool IsExistsPiece(const PieceBehaviour* piece) const {
    return piece && PieceList.contains(piece->PieceID);
  }
  // A second piece under an id already taken is refused, and the first stays.
  void AddPiece(PieceBehaviour* piece);
  bool RemovePiece(const PieceBehaviour* piece);
  void Clear() { PieceList.clear(); }

  Handle<SceneObject> GroupObj;
  std::string PlayerID;
  uint16_t GroupID = 0;
  OrderedMap<uint16_t, Handle<PieceBehaviour>> PieceList;
};

}  // namespace qx::Building::Group
