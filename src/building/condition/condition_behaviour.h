#pragma once

#include "engine/scene/component.h"

namespace qx {
class PieceBehaviour;
}  // namespace qx

namespace qx::Building::Condition {

// One test of whether a piece may stand where it is, on the piece's root object.
class ConditionBehaviour : public Component {
 public:
  // The piece on its object or the nearest one above, found once.
  PieceBehaviour* Piece();
  virtual bool CheckForPlacement() { return true; }

 private:
  Handle<PieceBehaviour> _Piece;
};

}  // namespace qx::Building::Condition
