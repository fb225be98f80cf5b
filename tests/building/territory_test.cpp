/*
 * Follows a player's territory through BuildManager: the stored record with its origin and range,
 * the box that hides instances around it, the ids in use, the halo passed to the builder, and the
 * model of a stone. Positions arrive in server coordinates and are shifted by
 * SubSceneManager::DynamicWorldCenter where the client shows something, while the record keeps
 * them unshifted. The local player, "me", is treated differently from others on removal.
 */
#include "render/instances/eliminate/eliminate_render_manager.h"
#include "tests/building/manager_test.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

using TerritoryTest = ManagerTest;

TEST_F(TerritoryTest, AnInvalidTerritoryHasNoOriginAndAnUnknownLevelNoRange) {
  Manager().AddTerritoryLevelInfo(1, 30);
  // The later entry for a level replaces the earlier one, so the range below is 40.
  Manager().AddTerritoryLevelInfo(1, 40);
  const TerritoryInfo* territory = Manager().UpdateTerritory("other", false, {5, 0, 5}, 1, false);
  EXPECT_EQ(territory->Origin, Vector3(5, 0, 5));
  EXPECT_EQ(territory->Range, 40);
  // The record holds the origin (5, 0, 5), yet the getter answers zero while the territory is
  // invalid, just as for an unknown player.
  EXPECT_EQ(Manager().GetTerritoryOrigin("other"), kZero);
  // An update changes the existing record in place, so a pointer held by a caller stays good and
  // shows the new values. Level 9 was never added, which leaves a range of 0.
  EXPECT_EQ(Manager().UpdateTerritory("other", true, {5, 0, 5}, 9, false), territory);
  EXPECT_EQ(territory->Range, 0);
  EXPECT_EQ(Manager().GetTerritoryOrigin("other"), Vector3(5, 0, 5));
  EXPECT_EQ(Manager().GetTerritoryOrigin("nobody"), kZero);
}

TEST_F(TerritoryTest, ATerritoryInViewHidesTheInstancesAroundItsClientPoint) {
  SubSceneManager::DynamicWorldCenter = {1000, 0, 2000};
  Manager().AddTerritoryLevelInfo(2, 50);
  Manager().UpdateTerritory("other", false, {1010, 3, 2020}, 2, true);
  const auto box = AssetInstanceEliminateRenderManager::Find("other");
  ASSERT_TRUE(box);
  // Server position less world centre: 1010 - 1000 = 10 and 2020 - 2000 = 20, with the height
  // unchanged. The range of 50 becomes the full edge of the box.
  EXPECT_EQ(box->Object().Position(), Vector3(10, 3, 20));
  EXPECT_EQ(box->Size, Vector3(50, 50, 50));

  Manager().RemoveTerritory("other");
  EXPECT_FALSE(AssetInstanceEliminateRenderManager::Find("other"));
  EXPECT_EQ(Manager().GetTerritoryInfo("other"), nullptr);
}

TEST_F(TerritoryTest, TheLocalPlayerKeepsHisRecordWhenHisTerritoryIsRemoved) {
  Manager().UpdateTerritory("me", true, {1, 2, 3}, 1, true);
  Manager().RemoveTerritory("me");
  EXPECT_FALSE(AssetInstanceEliminateRenderManager::Find("me"));
  EXPECT_EQ(Manager().GetLocalPlayerTerritoryOrigin(), Vector3(1, 2, 3));
}

TEST_F(TerritoryTest, TheScriptsUpdateOfATerritoryRecordsTheIdsInUse) {
  // Ids are kept in 16 bits, so 0x10002 is recorded as 2.
  const std::vector<int> pieces{7, 3, 0x10002}, groups{4};
  Manager().UpdateTerritoryInfo("me", true, 1, 2, 3, 1, &pieces, &groups);
  // A null list means no news about the ids, not an empty list: those recorded before must
  // survive.
  Manager().UpdateTerritoryInfo("me", true, 1, 2, 3, 1, nullptr, nullptr);
  EXPECT_EQ(Ids(Manager().PieceIDList), (std::vector<int>{2, 3, 7}));
  EXPECT_EQ(Ids(Manager().GroupIDList), std::vector<int>{4});
  EXPECT_EQ(Manager().GetLocalPlayerTerritoryOrigin(), Vector3(1, 2, 3));
  EXPECT_FALSE(AssetInstanceEliminateRenderManager::Find("me"));
}

TEST_F(TerritoryTest, TheHaloCentreIsConvertedUnlessItIsZero) {
  // No builder is there yet to take the values, so the call can only log an error.
  Manager().SetTerritoryHalo({1, 2}, {5, 0, 5}, Color(1, 0, 0, 1));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("BuildManager SetTerritoryHalo")));

  SubSceneManager::DynamicWorldCenter = {100, 0, 100};
  auto* builder = Manager().GetBuilderBehaviour();
  Manager().SetTerritoryHalo({1, 2}, {105, 0, 95}, Color(1, 0, 0, 1));
  EXPECT_EQ(builder->TerritoryHaloCenter, Vector3(5, 0, -5));
  EXPECT_EQ(builder->TerritoryHaloRange, Vector2(1, 2));
  EXPECT_EQ(builder->TerritoryHaloColor, Color(1, 0, 0, 1));
  // Zero is passed on as zero; shifted like other points, it would become (-100, 0, -100).
  Manager().SetTerritoryHalo({1, 2}, kZero, Color(1, 0, 0, 1));
  EXPECT_EQ(builder->TerritoryHaloCenter, kZero);
}

TEST_F(TerritoryTest, AStoneShowsItsModelOnlyWhileItsOwnerHasNoOtherPiece) {
  constexpr int kNormal = 1, kStone = 2;
  // A lone stone is switched on, and one beside a normal piece is switched off, whichever comes
  // first. In the fourth row just the first stone changes and the other keeps its starting value.
  // Owners without a stone see no change.
  const struct {
    std::vector<int> types;
    bool before;              // Every model at the start.
    std::vector<bool> after;  // Each afterwards.
  } cases[] = {{{kStone}, false, {true}},
               {{kStone, kNormal}, true, {false, true}},
               {{kNormal, kStone}, true, {true, false}},
               {{kStone, kNormal, kStone}, true, {false, true, true}},
               {{kNormal, kNormal}, false, {false, false}}};
  int player = 0;
  for (const auto& [types, before, after] : cases) {
    // A fresh owner for each case keeps the pieces of earlier cases out of the decision.
    const std::string id = fmt::format("player {}", ++player);
    std::vector<PieceBehaviour*> pieces;
    for (const int type : types) {
      PieceBehaviour& piece = Placed(id, static_cast<uint16_t>(pieces.size() + 1));
      piece.SystemTypeID = type;
      piece.CurrentIsShowModelObj = before;
      pieces.push_back(&piece);
    }
    Manager().CheckTerritoryModel(id);
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i]->CurrentIsShowModelObj, after[i]) << id;
  }
  Manager().CheckTerritoryModel("nobody");
}

}  // namespace
}  // namespace qx
