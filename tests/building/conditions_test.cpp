/*
 * Checks when a piece may be placed, using real colliders and territories held by the build
 * manager. A test creates a candidate, gives it conditions and usually asks
 * CheckPlacementConditions, which passes only if no condition refuses. Candidates carry no
 * collider, so their box comes from MeshBounds and they do not get in each other's way. Conditions
 * look at the world at the moment they are asked, which lets a test change the scene or the
 * territory and ask the same piece again.
 */
#include "building/condition/conditions.h"
#include "building/manager/territory_info.h"
#include "tests/building/building_test.h"

namespace qx {
namespace {

using namespace Building::Piece;

// Passes whenever asked and counts the calls, so a test can tell whether the check got as far as
// this condition.
struct CountingCondition : Building::Condition::ConditionBehaviour {
  bool CheckForPlacement() override { return ++checks, true; }
  int checks = 0;
};

class Placement : public BuildingTest {
 protected:
  // A piece about to be placed: it has no collider of its own in the way of the queries.
  static PieceBehaviour& Candidate(const Vector3& position,
                                   const std::optional<std::vector<int>>& support = {},
                                   const Vector3& size = kOne) {
    SceneObject& object = SceneObject::Create("Candidate");
    object.SetPosition(position);
    auto& piece = object.AddComponent<PieceBehaviour>();
    piece.MeshBounds = Bounds::FromSize(kZero, size);
    // The scale of 0.75 shrinks the unit box along x to a half width of 0.375. The support layers
    // decide what the piece has to rest on; without them it needs no support.
    piece.FillInternalColliderConditionInfo(0.75f, 1, 0.75f, true, support);
    piece.InitPiece();
    return piece;
  }
  // With the default values the top lies at -5 + 5 = 0, so a unit piece at height 0 is sunk in by
  // half.
  static SceneObject& Ground(const Vector3& center = {0, -5, 0}, const Vector3& size = {100, 10, 100}) {
    return Slab(center, size, GameLayer::LAYER_TREEAIN);
  }
};

TEST_F(Placement, StopsAtTheFirstConditionThatRefuses) {
  SceneObject& object = SceneObject::Create("Piece");
  auto& piece = object.AddComponent<PieceBehaviour>();
  piece.InitPiece();
  EXPECT_TRUE(piece.CheckPlacementConditions()) << "no conditions";

  SceneObject& other = SceneObject::Create("Other");
  auto& guarded = other.AddComponent<PieceBehaviour>();
  guarded.SetTerritoryConditionType(static_cast<int>(TerritoryConditionType::TerritoryRange));
  guarded.SetTerritoryConditionType(7);  // Nothing.
  // Added after the territory condition, which refuses first; the count therefore stays at 0.
  auto& counting = other.AddComponent<CountingCondition>();
  guarded.InitPiece();
  EXPECT_FALSE(guarded.CheckPlacementConditions()) << "without a territory";
  EXPECT_EQ(counting.checks, 0);
  // The territory condition and the counting one. The unknown type 7 neither added a condition nor
  // removed the one already there, since the check above still refuses.
  EXPECT_EQ(guarded.Conditions->size(), 2u);
}

TEST_F(Placement, IsRefusedOverWaterUnlessGroundLiesBetween) {
  Slab({0, -5, 0}, {20, 1, 20}, GameLayer::LAYER_WATER);
  PieceBehaviour& piece = Candidate({0, 0, 0});
  piece.FillForbidWaterConditionInfo();
  // Asked directly, so the candidate's collider condition has no say in the result.
  auto& water = *piece.Object().GetComponent<ForbidWaterCondition>();
  EXPECT_FALSE(water.CheckForPlacement());
  // This slab spans heights -2.5 to -1.5, between the piece at 0 and the water, whose top is at
  // -4.5.
  Ground({0, -2, 0}, {20, 1, 20});
  EXPECT_TRUE(water.CheckForPlacement());
}

TEST_F(Placement, OnTheGroundNeedsToStraddleIt) {
  Ground({-50, -5, 0});  // Its edge runs along x = 0.
  const struct {
    Vector3 position;
    bool allowed;
  } cases[] = {{{-5, 0, 0}, true},     // Sunk halfway.
               {{-5, 2, 0}, false},    // Above it.
               {{0, 0, 0}, false},     // Half of its top over the edge.
               {{-5, -3, 0}, false}};  // Buried.
  // The ground's top is at 0 and the piece is 1 high. At height 0 it spans -0.5 to 0.5 and crosses
  // the surface; at 2 it starts at 1.5, and at -3 it ends at -2.5.
  for (const auto& [position, allowed] : cases) {
    PieceBehaviour& piece = Candidate(position, std::vector{GameLayer::LAYER_TREEAIN});
    EXPECT_EQ(piece.CheckPlacementConditions(), allowed) << fmt::format("{}", position);
    piece.Object().DestroyNow();
  }
}

TEST_F(Placement, OnPiecesNeedsAPieceThatAllowsIt) {
  PieceBehaviour& alone = Candidate({0, 5, 0}, std::vector{GameLayer::LAYER_PIECE});
  EXPECT_FALSE(alone.CheckPlacementConditions());

  PieceBehaviour& floor = Piece({0, 0, 0});
  // Its underside at 0.4 dips 0.1 into the floor, whose top is at 0.5. That contact is the support
  // it needs.
  PieceBehaviour& piece = Candidate({0, 0.9f, 0}, std::vector{GameLayer::LAYER_PIECE});
  EXPECT_TRUE(piece.CheckPlacementConditions()) << "the overlap with the floor is not tested";
  floor.IsAllowPlaceOtherPiece = false;
  EXPECT_FALSE(piece.CheckPlacementConditions());
}

TEST_F(Placement, IsRefusedOnForbiddenLayersUnlessTheyHoldThePiece) {
  // Spans x from 0.1 to 1.1, so it cuts into the candidate's shrunk box, which ends at 0.375.
  Slab({0.6f, 0, 0}, kOne, GameLayer::LAYER_ACTOR);
  EXPECT_FALSE(Candidate(kZero).CheckPlacementConditions());
  EXPECT_TRUE(Candidate(kZero, std::vector{GameLayer::LAYER_ACTOR}).CheckPlacementConditions());
}

TEST_F(Placement, LetsPiecesTouchWhereTheirShrunkBoxesKeepApart) {
  // Full unit boxes 0.8 apart would overlap by 0.2. Shrunk ones need 0.375 + 0.375 = 0.75 and stay
  // clear, while the candidate at 0.5 is only 0.3 away.
  PieceBehaviour& neighbor = Candidate({0.8f, 0, 0});
  neighbor.Object().AddComponent<BoxCollider>();
  Physics::SyncTransforms();
  EXPECT_TRUE(Candidate(kZero).CheckPlacementConditions())
      << "0.8 apart, beyond the 0.75 of the shrunk boxes";
  EXPECT_FALSE(Candidate({0.5f, 0, 0}).CheckPlacementConditions());

  // A piece collider without a condition of its own always overlaps.
  neighbor.Object().GetComponent<InternalColliderCondition>()->DestroyNow();
  // The same 0.8 that passed before: the neighbour's shrinking came from its own condition, which
  // is now gone.
  EXPECT_FALSE(Candidate(kZero).CheckPlacementConditions());
}

TEST_F(Placement, TestsItsOwnOverlapBoxesInsteadWhenItHasThem) {
  Piece({2, 0, 0});
  // Its mesh box ends at x = 0.5 and the neighbour starts at 1.5, so a refusal can only come from
  // the overlap boxes. The first stops short of the neighbour; the second is centred on its near
  // face.
  PieceBehaviour& piece = Candidate(kZero);
  piece.PieceOverlayDetectBounds = {{{1, 0, 0}, Vector3(0.2f)}};
  EXPECT_TRUE(piece.CheckPlacementConditions());
  piece.PieceOverlayDetectBounds = {{{1.5f, 0, 0}, Vector3(0.2f)}};
  EXPECT_FALSE(piece.CheckPlacementConditions());
}

TEST_F(Placement, InATerritoryIsMeasuredFlatAndAStoneNeedsNone) {
  const auto piece_with = [](TerritoryConditionType type, const Vector3& position) -> PieceBehaviour& {
    SceneObject& object = SceneObject::Create("Piece");
    object.SetPosition(position);
    auto& piece = object.AddComponent<PieceBehaviour>();
    piece.SetTerritoryConditionType(type);
    piece.InitPiece();
    return piece;
  };
  PieceBehaviour& near = piece_with(TerritoryConditionType::TerritoryRange, {5, 100, 5});
  // Flat distances are about 7.1 for near and 11.3 for far, against a range of 10. Far lies within
  // 10 on each axis, so its refusal shows that the range is a circle and not a square.
  PieceBehaviour& far = piece_with(TerritoryConditionType::TerritoryRange, {8, 50, 8});
  PieceBehaviour& stone = piece_with(TerritoryConditionType::TerritoryStone, kZero);
  EXPECT_FALSE(near.CheckPlacementConditions()) << "no territory";
  EXPECT_TRUE(stone.CheckPlacementConditions()) << "the first territory stone";

  BuildManager& manager = BuildManager::Instance();
  manager.TerritoryRangeConfigs[1] = 10;
  Building::Territory::TerritoryInfo* territory = manager.UpdateTerritory(kLocalRole, false, kZero, 1, false);
  EXPECT_FALSE(near.CheckPlacementConditions()) << "not valid yet";
  EXPECT_TRUE(stone.CheckPlacementConditions());
  // The returned object is the one the manager goes by, so setting the flag here is enough. Until
  // then the territory neither holds ranged pieces nor blocks a stone.
  territory->IsValid = true;
  EXPECT_TRUE(near.CheckPlacementConditions()) << "high above, but within the range across";
  EXPECT_FALSE(far.CheckPlacementConditions());
  EXPECT_FALSE(stone.CheckPlacementConditions());
}

TEST_F(Placement, TheLocalPlayersValidTerritoryHoldsRangedPiecesAndRefusesASecondStone) {
  const auto piece = [](const char* name, TerritoryConditionType type,
                        const Vector3& position) -> PieceBehaviour& {
    SceneObject& object = SceneObject::Create(name);
    object.SetPosition(position);
    auto& made = object.AddComponent<PieceBehaviour>();
    made.SetTerritoryConditionType(type);
    made.InitPiece();
    return made;
  };
  // Only 5 from the territory's centre across, but over 30 in space, which would exceed the range
  // of 20. Far is 30 away across.
  PieceBehaviour& near = piece("Near", TerritoryConditionType::TerritoryRange, {105, 30, 100});
  PieceBehaviour& far = piece("Far", TerritoryConditionType::TerritoryRange, {130, 0, 100});
  PieceBehaviour& stone = piece("Stone", TerritoryConditionType::TerritoryStone, {100, 0, 100});
  EXPECT_FALSE(near.CheckPlacementConditions()) << "no territory yet";
  BuildManager& manager = BuildManager::Instance();
  manager.AddTerritoryLevelInfo(1, 20);
  manager.UpdateTerritory(kLocalRole, false, {100, 0, 100}, 1, false);
  EXPECT_FALSE(near.CheckPlacementConditions()) << "an invalid territory";
  EXPECT_TRUE(stone.CheckPlacementConditions());

  // A second update for the same role makes the territory valid, with no need to touch the object.
  manager.UpdateTerritory(kLocalRole, true, {100, 0, 100}, 1, false);
  EXPECT_TRUE(near.CheckPlacementConditions());
  EXPECT_FALSE(far.CheckPlacementConditions());
  EXPECT_FALSE(stone.CheckPlacementConditions());
}

TEST_F(Placement, MeasuresNothingWithoutAPiece) {
  auto& condition = SceneObject::Create("Loose").AddComponent<InternalColliderCondition>();
  // Recognisable values: without a piece the call must log a single error and leave the centre as
  // it was passed in.
  Vector3 center(1), extents(2);
  Quaternion rotation = kIdentity;
  condition.GetMeshBoundsToWorldByToleranceScale(center, extents, rotation);
  EXPECT_EQ(center, Vector3(1));
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("InternalColliderCondition GetMeshBoundsToWorldByToleranceScale")));
}

}  // namespace
}  // namespace qx
