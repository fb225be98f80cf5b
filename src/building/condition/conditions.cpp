/*
 * Decides whether a building piece may be placed where it stands. Each condition is a component
 * that finds its piece through Piece() and answers CheckForPlacement;
 * PieceBehaviour::CheckPlacementConditions asks them in turn and stops at the first refusal. The
 * methods at the end attach conditions to a template and set them up. The support layers must be
 * set before the first check of an InternalColliderCondition, because that check turns the list
 * into masks that are not rebuilt afterwards.
 */
#include "building/condition/conditions.h"

#include "building/build_manager.h"
#include "building/extensions/building_box.h"
#include "building/extensions/physic_extension.h"
#include "building/manager/territory_info.h"
#include "building/piece_behaviour.h"
#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

using namespace Building::Piece;

QX_ENUM(TerritoryConditionType, {"TerritoryStone", TerritoryConditionType::TerritoryStone},
        {"TerritoryRange", TerritoryConditionType::TerritoryRange});

QX_TYPE(Building::Condition::ConditionBehaviour, Component) {}
QX_TYPE(ForbidWaterCondition, Building::Condition::ConditionBehaviour) {}
// The flag and both masks are registered beside the list they come from. They belong together:
// once the flag is true, InitDetectLayer leaves the masks as it finds them.
QX_TYPE(InternalColliderCondition, Building::Condition::ConditionBehaviour) {
  using C = InternalColliderCondition;
  type.Field("CollisionClippingTolerance", &C::CollisionClippingTolerance);
  type.Field("DetectLayerIsInit", &C::DetectLayerIsInit).Field("AllowPieceLayer", &C::AllowPieceLayer);
  type.Field("ForbidAllowPieceLayer", &C::ForbidAllowPieceLayer);
  type.Field("AllowPieceLayerList", &C::AllowPieceLayerList);
}
QX_TYPE(TerritoryRangeCondition, Building::Condition::ConditionBehaviour) {}
QX_TYPE(TerritoryStoneCondition, Building::Condition::ConditionBehaviour) {}

namespace Building::Condition {

// The search is repeated on each call until it finds a piece. Inactive objects count, so a
// condition also works on a piece that is switched off.
PieceBehaviour* ConditionBehaviour::Piece() {
  if (!_Piece) _Piece = Object().GetComponentInParent<PieceBehaviour>(Inactive::Include);
  return _Piece.Get();
}

}  // namespace Building::Condition

namespace Building::Piece {
namespace {

using Extensions::BuildingBox;
using Extensions::PhysicExtension;

// Ground and pieces are searched along with water so that they can stop the ray first: water
// hidden beneath them does not forbid the place.
constexpr LayerMask kWaterSearch =
    MaskOf(GameLayer::LAYER_WATER, GameLayer::LAYER_TREEAIN, GameLayer::LAYER_PIECE);
constexpr LayerMask kGround = MaskOf(GameLayer::LAYER_TREEAIN);
constexpr LayerMask kPieces = MaskOf(GameLayer::LAYER_PIECE);
constexpr int kWithTriggers = 0, kWithoutTriggers = 1;

// How far above a top corner the water ray starts, and how much further than the piece's height it reaches.
constexpr float kWaterRayRaise = 10, kWaterRayMargin = 20;
// How far down a corner looks for the ground that it stands over.
constexpr float kGroundRayLength = 1000;

// The ray starts at the point itself and runs down, so a point already below the surface does not
// see the ground above it. CheckAllowPieceLayer relies on this.
bool HasGroundBelow(const Vector3& point) {
  return Physics::Raycast({point, kDown}, kGroundRayLength, kGround, Triggers::UseGlobalSetting).has_value();
}

bool Contains(const std::optional<std::vector<int>>& layers, int layer) {
  return layers && std::ranges::find(*layers, layer) != layers->end();
}

// The local player's territory, when he has a valid one.
const Territory::TerritoryInfo* LocalTerritory() {
  // An invalid territory is treated like none, which keeps the two territory conditions exact
  // opposites on this point.
  const Territory::TerritoryInfo* territory = BuildManager::Instance().GetLocalPlayerTerritoryInfo();
  return territory && territory->IsValid ? territory : nullptr;
}

}  // namespace

// Each ray starts above the piece and ends below it. For an upright, unscaled piece 3 high it
// starts 10 above the top and is 23 long, so it ends 10 below the bottom.
bool ForbidWaterCondition::CheckForPlacement() {
  PieceBehaviour* piece = Piece();
  if (!piece) return true;
  const float length = piece->MeshBounds.Size().y + kWaterRayMargin;
  for (const Vector3& corner : piece->GetWorldTopVertexsByBounds()) {
    const auto hit = Physics::Raycast({corner + kUp * kWaterRayRaise, kDown}, length, kWaterSearch,
                                      Triggers::UseGlobalSetting);
    if (hit && hit->collider->Object().Layer() == GameLayer::LAYER_WATER) return false;
  }
  return true;
}

// Overlap and support

void InternalColliderCondition::SetAllowPieceLayer(
    const std::optional<std::vector<int>>& allowPieceLayerList) {
  // An absent list keeps the earlier one, whereas an empty list replaces it and so removes the
  // need for support.
  if (allowPieceLayerList) AllowPieceLayerList = allowPieceLayerList;
}

// With a list of just layer 11, AllowPieceLayer becomes 0x800 and the forbidden mask goes from
// 0x3C259800 to 0x3C259000. Naming a layer as support thus also lifts the ban on touching it.
void InternalColliderCondition::InitDetectLayer() {
  if (DetectLayerIsInit) return;
  DetectLayerIsInit = true;
  if (AllowPieceLayerList) {
    for (const int layer : *AllowPieceLayerList) AllowPieceLayer |= MaskOf(layer);
  }
  ForbidAllowPieceLayer = kForbiddenLayers & ~AllowPieceLayer;
}

// Neighbours are judged first with the full mesh box, then overlap with other pieces is tested
// separately. Support found early does not settle the matter, since a later collider can still
// refuse the place.
bool InternalColliderCondition::CheckForPlacement() {
  InitDetectLayer();
  PieceBehaviour* piece = Piece();
  if (!piece) return true;
  // The support layers are searched too: a support layer outside the searched ones could never hold it.
  const Bounds box = piece->MeshBoundsToWorld();
  const auto found = PhysicExtension::GetNeighborsTypeByBox<Collider>(
      box.center, box.extents, piece->Object().Rotation(),
      ForbidAllowPieceLayer | kSearchedLayers | AllowPieceLayer, kWithoutTriggers);

  bool supported = false;
  for (const Handle<Collider>& collider : found) {
    if (!collider || collider->IsTrigger()) continue;
    const SceneObject& object = collider->Object();
    if (CheckForbidAllowPieceLayer(object.Layer())) return false;
    if (!CheckAllowPieceByPieceBehavior(&object)) return false;
    if (IsSupportPlacePieceLayer() && CheckAllowPieceLayer(&object)) supported = true;
  }
  // A piece with overlap boxes of its own is tested with those at full size; otherwise its mesh
  // box is used, scaled by the tolerance.
  const bool overlaps = piece->PieceOverlayDetectBounds.empty() ? CheckOverlayPieceByMeshBounds()
                                                                : CheckOverlayPieceByOverlayDetectBounds();
  if (overlaps) return false;
  return !IsSupportPlacePieceLayer() || supported;
}

// Only an object on a support layer can refuse here, and only if it belongs to a piece that does
// not let others stand on it. Ground that belongs to no piece passes.
bool InternalColliderCondition::CheckAllowPieceByPieceBehavior(const SceneObject* obj) {
  if (!obj || !IsSupportPlacePieceLayer() || !Contains(AllowPieceLayerList, obj->Layer())) return true;
  const Handle<PieceBehaviour> other = obj->GetComponentInParent<PieceBehaviour>(Inactive::Include);
  return !other || other->IsAllowPlaceOtherPiece;
}

// This reads the mask and not the list, so InitDetectLayer must have run. On support layers other
// than the ground, being found in the box is enough.
bool InternalColliderCondition::CheckAllowPieceLayer(const SceneObject* obj) {
  if (!obj || !((AllowPieceLayer >> (obj->Layer() & 31)) & 1)) return false;
  if (obj->Layer() != GameLayer::LAYER_TREEAIN) return true;
  // On the ground the piece must straddle it: ground under every top corner, and none under a bottom one.
  PieceBehaviour* piece = Piece();
  if (!piece) return false;
  // Over flat ground at height 0, a piece from -0.6 to 0.4 passes: its top corners see the ground
  // and its bottom corners start beneath it. Raised to stand from 0.1 to 1.1, it fails at a bottom
  // corner.
  for (const Vector3& corner : piece->GetWorldTopVertexsByBounds()) {
    if (!HasGroundBelow(corner)) return false;
  }
  for (const Vector3& corner : piece->GetWorldBottomVertexsByBounds()) {
    if (HasGroundBelow(corner)) return false;
  }
  return true;
}

// A piece that may stand on other pieces skips this test, as it has to touch them. For the rest,
// one solid collider on the piece layer inside one of the boxes is enough, whatever conditions its
// owner has.
bool InternalColliderCondition::CheckOverlayPieceByOverlayDetectBounds() {
  PieceBehaviour* piece = Piece();
  if (!piece || Contains(AllowPieceLayerList, GameLayer::LAYER_PIECE)) return false;
  for (const Bounds& bounds : piece->PieceOverlayDetectBounds) {
    const Bounds box = piece->LocalBoundsToWorldBounds(bounds);
    const auto found = PhysicExtension::GetNeighborsTypeByBox<Collider>(
        box.center, box.extents, piece->Object().Rotation(), kPieces, kWithTriggers);
    for (const Handle<Collider>& collider : found) {
      if (collider && !collider->IsTrigger()) return true;
    }
  }
  return false;
}

// The search with this piece's shrunk box only gathers candidates. A candidate whose owner has
// this condition too is compared again, shrunk box against shrunk box, so that neighbours can
// stand edge to edge.
bool InternalColliderCondition::CheckOverlayPieceByMeshBounds() {
  if (Contains(AllowPieceLayerList, GameLayer::LAYER_PIECE)) return false;
  Vector3 center, extents;
  Quaternion rotation = kIdentity;
  GetMeshBoundsToWorldByToleranceScale(center, extents, rotation);
  const auto found =
      PhysicExtension::GetNeighborsTypeByBox<Collider>(center, extents, rotation, kPieces, kWithoutTriggers);
  for (const Handle<Collider>& collider : found) {
    if (!collider || collider->IsTrigger()) continue;
    const Handle<InternalColliderCondition> other =
        collider->Object().GetComponentInParent<InternalColliderCondition>(Inactive::Include);
    // Without the condition there is no tolerance to shrink the other side by, so the collider
    // found counts as an overlap.
    if (!other) return true;
    // Pieces that both keep clear of others overlap only where their shrunk boxes do.
    Vector3 other_center, other_extents;
    Quaternion other_rotation = kIdentity;
    other->GetMeshBoundsToWorldByToleranceScale(other_center, other_extents, other_rotation);
    if (BuildingBox::BuildingBoxIntersect(center, extents, rotation, other_center, other_extents,
                                          other_rotation))
      return true;
  }
  return false;
}

void InternalColliderCondition::GetMeshBoundsToWorldByToleranceScale(Vector3& center, Vector3& extents,
                                                                     Quaternion& rotation) {
  PieceBehaviour* piece = Piece();
  if (!piece) {
    LogSubsystem::LogError(
        "InternalColliderCondition GetMeshBoundsToWorldByToleranceScale base.Piece is Null");
    return;
  }
  const Bounds box = piece->MeshBoundsToWorld();
  center = box.center;
  // The factors apply along the piece's own axes. At 0.75, two aligned pieces 4 wide have half
  // widths of 1.5, so they overlap with centres 2.9 apart but not 3.2 apart.
  extents = box.extents * CollisionClippingTolerance;
  rotation = piece->Object().Rotation();
}

// Territories

bool TerritoryRangeCondition::IsInRange(const Vector3& territoryOrigin, float range, Vector3 piecePosition) {
  // Height drops out and the edge counts as inside: with the origin at (0, 10, 0) and range 20, a
  // piece at (12, 50, 16) is exactly 20 away and passes.
  piecePosition.y = territoryOrigin.y;
  return Distance(piecePosition, territoryOrigin) <= range;
}

// A missing piece or territory refuses here, unlike in the other conditions, where a missing piece
// passes.
bool TerritoryRangeCondition::CheckForPlacement() {
  PieceBehaviour* piece = Piece();
  const Territory::TerritoryInfo* territory = LocalTerritory();
  if (!piece || !territory) return false;
  return IsInRange(territory->Origin, territory->Range,
                   SubSceneManager::ClientToServerPosition(piece->CurrentPosition()));
}

bool TerritoryStoneCondition::CheckForPlacement() { return !LocalTerritory(); }

}  // namespace Building::Piece

// Attaching conditions to a template.

template <class Condition>
void PieceBehaviour::AddCondition() {
  // Calling this again finds the component already there, so a template never gets the same
  // condition twice this way.
  Object().GetOrAddComponent<Condition>();
}

// The flag says whether others may stand on this piece; the list says what this piece may stand
// on. A repeated call overwrites the flag and the tolerance, but an absent list keeps the old
// layers.
void PieceBehaviour::FillInternalColliderConditionInfo(float toleranceX, float toleranceY, float toleranceZ,
                                                       bool isAllowOther,
                                                       const std::optional<std::vector<int>>& allowLayerArr) {
  IsAllowPlaceOtherPiece = isAllowOther;
  auto& condition = Object().GetOrAddComponent<InternalColliderCondition>();
  condition.CollisionClippingTolerance = {toleranceX, toleranceY, toleranceZ};
  condition.SetAllowPieceLayer(allowLayerArr);
}

void PieceBehaviour::FillForbidWaterConditionInfo() { AddCondition<ForbidWaterCondition>(); }

void PieceBehaviour::SetTerritoryConditionType(int conditionTypeValue) {
  SetTerritoryConditionType(static_cast<TerritoryConditionType>(conditionTypeValue));
}

// A value outside the enum adds nothing. Choosing the other type later does not remove the first,
// and the two exclude each other: one needs a valid territory, the other needs there to be none.
void PieceBehaviour::SetTerritoryConditionType(TerritoryConditionType conditionType) {
  switch (conditionType) {
    case TerritoryConditionType::TerritoryRange:
      return AddCondition<TerritoryRangeCondition>();
    case TerritoryConditionType::TerritoryStone:
      return AddCondition<TerritoryStoneCondition>();
  }
}

// A piece without a list of conditions may stand anywhere, and empty entries are skipped.
bool PieceBehaviour::CheckPlacementConditions() {
  if (!Conditions) return true;
  for (const auto& condition : *Conditions) {
    if (condition && !condition->CheckForPlacement()) return false;
  }
  return true;
}

}  // namespace qx
