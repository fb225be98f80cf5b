#pragma once

#include <optional>
#include <vector>

#include "building/condition/condition_behaviour.h"
#include "engine/math/quaternion.h"

namespace qx {
class SceneObject;
}  // namespace qx

enum class TerritoryConditionType : int32_t { TerritoryStone = 1, TerritoryRange = 2 };

namespace qx::Building::Piece {

// No top corner of the piece stands over water.
class ForbidWaterCondition : public Condition::ConditionBehaviour {
 public:
  bool CheckForPlacement() override;
};

// The piece's box overlaps nothing that it may not overlap, and, for a piece with support layers, touches
// one of them.
class InternalColliderCondition : public Condition::ConditionBehaviour {
 public:
  // Layers that a piece never overlaps, less its own support layers.
  static constexpr int32_t kForbiddenLayers = 0x3C259800;
  // Ground, pieces and the two bunker layers are searched besides.
  static constexpr int32_t kSearchedLayers = 0x24800200;

  bool CheckForPlacement() override;

  void SetAllowPieceLayer(const std::optional<std::vector<int>>& allowPieceLayerList);
  const std::optional<std::vector<int>>& GetAllowPieceLayer() const { return AllowPieceLayerList; }
  int32_t GetForbidAllowPieceLayer() const { return ForbidAllowPieceLayer; }
  // Once; later changes of the list leave the masks as they are.
  void InitDetectLayer();
  bool IsSupportPlacePieceLayer() const { return AllowPieceLayerList && !AllowPieceLayerList->empty(); }
  bool CheckAllowPieceByPieceBehavior(const SceneObject* obj);
  bool CheckAllowPieceLayer(const SceneObject* obj);
  bool CheckForbidAllowPieceLayer(int layer) const { return (ForbidAllowPieceLayer >> (layer & 31)) & 1; }
  bool CheckOverlayPieceByOverlayDetectBounds();
  bool CheckOverlayPieceByMeshBounds();
  // The piece's box with its extents scaled by the tolerance. Without a piece the outputs keep what the
  // caller gave them.
  void GetMeshBoundsToWorldByToleranceScale(Vector3& center, Vector3& extents, Quaternion& rotation);

  Vector3 CollisionClippingTolerance{0.75f, 1, 0.75f};
  bool DetectLayerIsInit = false;
  int32_t AllowPieceLayer = 0;
  int32_t ForbidAllowPieceLayer = 0;
  std::optional<std::vector<int>> AllowPieceLayerList;
};

// The piece stands within the local player's territory, measured flat at the height of its origin.
class TerritoryRangeCondition : public Condition::ConditionBehaviour {
 public:
  bool CheckForPlacement() override;
  // In server coordinates.
  static bool IsInRange(const Vector3& territoryOrigin, float range, Vector3 piecePosition);
};

// The local player has no territory yet.
class TerritoryStoneCondition : public Condition::ConditionBehaviour {
 public:
  bool CheckForPlacement() override;
};

}  // namespace qx::Building::Piece
