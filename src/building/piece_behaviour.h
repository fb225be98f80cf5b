#pragma once

#include "engine/scene/component.h"

namespace qx {

// A placed building piece.
// TODO(building): these are only the fields that hit reports read.
class PieceBehaviour : public Component {
 public:
  uint16_t PieceID = 0, PieceCurrentLevel = 0;
  int PieceDataID = 0;
  std::string PlayerRoleID;
  uint64_t OwnerObjectID = 0;
};

}  // namespace qx
