/*
 * Checks the bookkeeping of the build manager: id pools, pieces and groups by player, templates,
 * the cache of recycled pieces, territories, socket colliders and the order in which support is
 * refreshed. Pieces mostly enter through the fixture with ids chosen by the test, so tests that
 * depend on the id pools fill these in themselves. A piece that is cleared or reset moves from its
 * player's list into a cache kept by data id, and later queries take it from there, which is why
 * many checks end by asking the cache.
 */
#include "engine/scene/scene.h"
#include "render/instances/eliminate/eliminate_render_manager.h"
#include "tests/building/manager_test.h"

namespace qx {
namespace {

using BuildManagerTest = ManagerTest;

// Ids start at 1, and each one handed out also joins the pool, which moves the search on. With 3
// and 7 in use, the first gap is 1 to 2 and gives 2, then 1; the next is 4 to 6 and gives 6, 5, 4;
// with no gap left, the id after the last follows, 8.
TEST_F(BuildManagerTest, NewIdsFillTheFirstGapFromItsTop) {
  const struct {
    std::vector<uint16_t> used;
    std::vector<int> next;  // Ids handed out one after the other.
  } cases[] = {{{}, {1, 2}}, {{1, 2, 3}, {4}}, {{3, 7}, {2, 1, 6, 5, 4, 8}}, {{1, 3}, {2, 4}}};
  for (const auto& [used, next] : cases) {
    BuildManager::IDList pool(used.begin(), used.end());
    std::vector<int> taken;
    for (size_t i = 0; i < next.size(); ++i) taken.push_back(BuildManager::NewID(&pool));
    EXPECT_EQ(taken, next);
    EXPECT_TRUE(std::ranges::is_sorted(pool));
  }
  // Without a pool the answer is 0, the value that stands for no id.
  EXPECT_EQ(BuildManager::NewID(nullptr), 0);
}

TEST_F(BuildManagerTest, AFullPoolGivesNoIdAndStaysSorted) {
  BuildManager::IDList pool;
  // Ids are 16 bits wide and 0 is not a valid one, so 65535 entries use up the range. The pool
  // must then neither grow nor wrap round to an id already taken.
  for (int id = 1; id <= 0xFFFF; ++id) pool.push_back(static_cast<uint16_t>(id));
  EXPECT_EQ(BuildManager::NewID(&pool), 0);
  EXPECT_EQ(pool.size(), 0xFFFFu);
  EXPECT_EQ(pool.back(), 0xFFFF);
}

TEST_F(BuildManagerTest, PushedIdsKeepThePoolSortedAndDistinct) {
  // An id already present, such as 9, is not entered again. A wider value is cut to its low 16
  // bits before it is entered: 0x10005 becomes 5 and lands between 2 and 9.
  const struct {
    uint32_t id;
    std::vector<int> pool;
  } cases[] = {{9, {2, 9}}, {5, {2, 5, 9}}, {12, {2, 9, 12}}, {1, {1, 2, 9}}, {0x10005, {2, 5, 9}}};
  for (const auto& [id, pool] : cases) {
    BuildManager::IDList list{2, 9};
    BuildManager::PushID(&list, id);
    EXPECT_EQ(Ids(list), pool) << id;
  }
  BuildManager::IDList list{2, 9};
  BuildManager::RemoveID(&list, 2);
  // 4 is not in the pool; removing it must leave the other entries alone.
  BuildManager::RemoveID(&list, 4);
  EXPECT_EQ(Ids(list), std::vector<int>{9});
}

// Emptying a group does not free it while its player has other pieces: group 5 stays with a count
// of 0 and its id stays in the pool. The player's last piece then takes its own group with it, so
// 6 is released and 5 remains. Piece ids, in contrast, are released with their piece.
TEST_F(BuildManagerTest, AGroupStaysReservedUntilItsPlayerHasNoPieceLeft) {
  PieceBehaviour& first = Placed("me", 1, 5);
  PieceBehaviour& second = Placed("me", 2, 6);
  Manager().GroupIDList = {5, 6};
  Manager().PieceIDList = {1, 2};

  Manager().DestroyPiece("me", &first);
  ASSERT_NE(Manager().GetGroup("me", 5, false), nullptr);
  EXPECT_EQ(Manager().GetGroup("me", 5, false)->PieceCount(), 0);
  EXPECT_EQ(Ids(Manager().GroupIDList), (std::vector<int>{5, 6}));
  EXPECT_EQ(Ids(Manager().PieceIDList), std::vector<int>{2});

  Manager().DestroyPiece("me", &second);
  EXPECT_EQ(Manager().GetGroup("me", 6, false), nullptr);
  EXPECT_EQ(Ids(Manager().GroupIDList), std::vector<int>{5});
  EXPECT_TRUE(Manager().GetPieceList("me")->empty());
}

// The player's list accepts both pieces, but a group maps an id to one piece: it keeps the first
// and logs an error for the second. Looking up id 4 therefore gives the first.
TEST_F(BuildManagerTest, APieceIdTakenTwiceInAGroupIsRefusedByTheGroupOnly) {
  PieceBehaviour& first = Placed("other", 4);
  Placed("other", 4);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("GroupBehavior AddPiece Override Add")));
  EXPECT_EQ(PieceIDs("other"), (std::vector<int>{4, 4}));
  EXPECT_EQ(Manager().GetPiece("other", 4), &first);
  EXPECT_EQ(Manager().GetGroup("other", 1, false)->PieceList[4].Get(), &first);
  EXPECT_EQ(Manager().GetPiece("nobody", 4), nullptr);

  // The refused one leaves, and the first stays in the group.
  Manager().DestroyPiece("other", Manager().GetPieceList("other")->back().Get());
  // The leaving piece has the same id as the one in the group, so the removal must compare the
  // piece itself; going by id 4 alone would take the first one out.
  EXPECT_EQ(Manager().GetGroup("other", 1, false)->PieceList[4].Get(), &first);
}

// Clearing does not destroy the pieces: they are switched off, lose their id and wait in the cache
// under their data id. The cache is a queue, so the piece pooled first, here the second one, is
// given out first, and an empty queue gives null.
TEST_F(BuildManagerTest, RecycledPiecesComeBackFirstInFirstOutAndInactive) {
  PieceBehaviour& first = Placed("other", 1);
  PieceBehaviour& second = Placed("other", 2);
  Manager().ClearPieces("other");
  EXPECT_TRUE(Manager().GetPieceList("other")->empty());
  EXPECT_FALSE(first.Object().IsActiveSelf());
  EXPECT_EQ(first.PieceID, 0);
  // The list is cleared from its end.
  EXPECT_EQ(Manager().GetPieceByCache(kWall), &second);
  EXPECT_EQ(Manager().GetPieceByCache(kWall), &first);
  EXPECT_EQ(Manager().GetPieceByCache(kWall), nullptr);
}

TEST_F(BuildManagerTest, NearestPiecesAreTheLocalPlayersWithinTheRadius) {
  Placed("me", 1, 1, kWall, {1, 0, 0});
  Placed("me", 2, 1, kWall, {2, 0, 0});
  Placed("other", 3, 1, kWall, {0.5f, 0, 0});
  // Piece 2 lies exactly 2 away and is left out, so the radius itself does not count as near.
  // Piece 3 is the closest but belongs to another player.
  const auto nearest = Manager().GetAllNearestPiece(kZero, 2);
  ASSERT_EQ(nearest.size(), 1u);
  EXPECT_EQ(nearest[0]->PieceID, 1);
}

TEST_F(BuildManagerTest, ALocalPieceTakesFreeIdsJoinsItsGroupAndLeavesThePoolOnce) {
  Placed("me", 1, 1);  // As the server reported it.
  // Reserves id 1 in both pools so that the local pieces cannot be given it. The first one then
  // gets piece 2 in group 2, and the second piece 3.
  Manager().PushID(&Manager().PieceIDList, 1);
  Manager().PushID(&Manager().GroupIDList, 1);
  // Group 0 asks for a new group; passing the group of an existing piece, as the next call does,
  // joins that one.
  PieceBehaviour* first = Manager().PlaceLocalPiece(kWall, {3, 0, 0}, kZero, 0);
  ASSERT_TRUE(first);
  PieceBehaviour* second = Manager().PlaceLocalPiece(kFloor, {4, 0, 0}, {0, 90, 0}, first->GroupID);
  ASSERT_TRUE(second);
  EXPECT_EQ(std::tuple(first->PieceID, first->GroupID, second->PieceID, second->GroupID),
            std::tuple(2, 2, 3, 2));
  EXPECT_EQ(first->PlayerRoleID, "me");
  EXPECT_EQ(Manager().GetAllNearestPiece({3, 0, 0}, 2).size(), 2u);
  EXPECT_TRUE(second->Object().IsActiveSelf());
  EXPECT_NEAR(second->Object().EulerAngles().y, 90, 1e-3f);

  // An unknown data id and a position that is not a number both give null and an error. The
  // refusal has to come without reserving an id, or the pool would hold ids that belong to no
  // piece.
  EXPECT_FALSE(Manager().PlaceLocalPiece(999, kZero, kZero, 0));
  EXPECT_FALSE(Manager().PlaceLocalPiece(kWall, Vector3(NAN), kZero, 0));
  EXPECT_EQ(Manager().PieceIDList, (BuildManager::IDList{1, 2, 3})) << "a refused piece takes no id";
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no template of piece 999"), HasSubstr("has no place")));

  Manager().RemoveLocalPiece(first);
  EXPECT_EQ(Manager().PieceIDList, (BuildManager::IDList{1, 3}));
  // Once the manager has let the other go, taking it down again does not pool it twice.
  Manager().Reset();
  Manager().RemoveLocalPiece(second);
  EXPECT_EQ(Manager().GetPieceByCache(kFloor), second);
  // The null shows that the piece was queued once. With two entries the same object would be given
  // out for two different placements.
  EXPECT_EQ(Manager().GetPieceByCache(kFloor), nullptr);
}

TEST_F(BuildManagerTest, ATemplateTakesThePlaceOfAnotherOfItsDataId) {
  const Handle<PieceBehaviour> old = Manager().GetPieceTemplateByDataID(kWall);
  PieceBehaviour& wall = NewPiece(kWall);
  Manager().AddPieceTemplate(&wall);
  // Adding the template that is already registered must change nothing; treating it as the one to
  // be replaced would destroy the piece just added.
  Manager().AddPieceTemplate(&wall);
  // The old template is checked after a step; its handle reads as empty once the object is gone.
  Step();
  EXPECT_FALSE(old);
  EXPECT_EQ(Manager().GetPieceTemplateByDataID(kWall), &wall);
  EXPECT_FALSE(wall.Object().IsActiveSelf());
  EXPECT_EQ(wall.Object().Parent(), BuildManager::BuilderTemplateRootObj());
  EXPECT_EQ(Manager().GetPieceTemplateByDataID(1), nullptr);
}

// While the loader runs, the answer comes before the call returns. While it is paused, queries
// wait, and enabling it answers them in the order asked before UpdateEnabled returns. An unknown
// data id still gets its answer, a null piece that is noted here as 0, so a caller is not left
// waiting.
TEST_F(BuildManagerTest, ATemplateQueryIsAnsweredInItsTurnOnTheLoader) {
  std::vector<int> answers;
  const auto note = [&](PieceBehaviour* piece) { answers.push_back(piece ? piece->PieceDataID : 0); };
  Manager().AsyncGetPieceTemplate(kWall, note);
  EXPECT_EQ(answers, std::vector<int>{kWall});

  Manager().GetResourceLoader().UpdateEnabled(false);
  Manager().AsyncGetPieceTemplate(kFloor, note);
  Manager().AsyncGetPieceTemplate(1, note);
  EXPECT_EQ(answers.size(), 1u);
  Manager().GetResourceLoader().UpdateEnabled(true);
  EXPECT_EQ(answers, (std::vector<int>{kWall, kFloor, 0}));
}

// A reset drops what was placed but keeps what is needed to build on: the local player's territory
// and the templates stay, while the id pools, the piece and group lists and the other player's
// territory are emptied. The placed piece is not destroyed but moves to the cache, where its data
// id finds it.
TEST_F(BuildManagerTest, ResetKeepsTheLocalTerritoryButNotItsBox) {
  Manager().AddTerritoryLevelInfo(1, 40);
  Manager().UpdateTerritory("me", true, {10, 0, 10}, 1, true);
  Manager().UpdateTerritory("other", true, {90, 0, 10}, 1, true);
  Manager().UpdateOtherTerritory("other", {90, 0, 10});
  PieceBehaviour& piece = Placed("other", 3);
  Manager().PieceIDList = {3};

  Manager().Reset();
  ASSERT_NE(Manager().GetLocalPlayerTerritoryInfo(), nullptr);
  EXPECT_EQ(Manager().GetLocalPlayerTerritoryOrigin(), Vector3(10, 0, 10));
  EXPECT_EQ(Manager().GetTerritoryInfo("other"), nullptr);
  EXPECT_FALSE(AssetInstanceEliminateRenderManager::Find("me"));
  EXPECT_FALSE(AssetInstanceEliminateRenderManager::Find("other"));
  EXPECT_TRUE(Manager().OtherTerritoryList.empty());
  EXPECT_TRUE(Manager().PieceIDList.empty());
  EXPECT_TRUE(Manager().PieceList.empty());
  EXPECT_TRUE(Manager().PieceGroupList.empty());
  EXPECT_EQ(Manager().GetPieceByCache(kWall), &piece);
  EXPECT_NE(Manager().GetPieceTemplateByDataID(kWall), nullptr);
}

TEST_F(BuildManagerTest, DestroyDropsTemplatesPoolsBuilderAndWhatIsQueued) {
  Placed("other", 3);
  Manager().GetBuilderBehaviour();
  bool ran = false;
  // The loader is paused so that the action is still queued when Destroy runs. Enabling it
  // afterwards shows that the action was dropped and not just put off.
  Manager().GetResourceLoader().UpdateEnabled(false);
  Manager().GetResourceLoader().NewEmptyHighPriorityAction([&] { ran = true; });
  Manager().Destroy();
  Manager().GetResourceLoader().UpdateEnabled(true);
  Step();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(Manager().PieceTemplates.empty());
  EXPECT_FALSE(Manager().BuilderBehaviourInstance);
  EXPECT_EQ(Manager().GetPieceByCache(kWall), nullptr);
  EXPECT_FALSE(Scenes::Find("Piece 300"));
}

// The first call creates the builder, with no local player set yet, and later calls return the
// same one. Code that asks early must therefore not count on the player being there.
TEST_F(BuildManagerTest, AskingForTheBuilderMakesAnUninitialisedOne) {
  auto* builder = Manager().GetBuilderBehaviour();
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->Object().Name(), "BuilderBehaviour");
  EXPECT_FALSE(builder->LocalPlayer);
  EXPECT_EQ(Manager().GetBuilderBehaviour(), builder);
}

// Each bind takes the collider at the current index and moves the index on; a reset puts it back
// to 0 and leaves the list in place. After the second collider's object is destroyed, two new
// binds reuse the first slot and fill the second afresh, so the list stays at three entries.
TEST_F(BuildManagerTest, SocketCollidersAreHandedOutByIndexAndResetUpToTheFirstFree) {
  PieceBehaviour& piece = Placed("me", 1);
  auto socket = std::make_shared<Building::Socket::SocketBehaviour>();
  for (int i = 0; i < 3; ++i) Manager().BindSocketCollider(socket, &piece);
  EXPECT_EQ(Manager().CurrentSocketColliderIndex, 3);
  ASSERT_EQ(Manager().CahcedSocketColliderList.size(), 3u);

  // One whose object went is replaced.
  Manager().CahcedSocketColliderList[1]->Object().DestroyNow();
  Manager().ResetBindedSocketCollider();
  EXPECT_EQ(Manager().CurrentSocketColliderIndex, 0);
  EXPECT_TRUE(Manager().CahcedSocketColliderList[0]->IsReset());
  Manager().BindSocketCollider(socket, &piece);
  Manager().BindSocketCollider(socket, &piece);
  EXPECT_EQ(Manager().CahcedSocketColliderList.size(), 3u);
  EXPECT_FALSE(Manager().CahcedSocketColliderList[1]->IsReset());
}

// The pieces are ordered by layer and, within one, by sub-layer: piece 3 (1, 1), piece 2 (1, 3),
// piece 1 (2, 1), piece 4 (3, 0). Without the flag the list keeps its order, but the run is
// counted all the same, which makes the index 2 after both calls. A player without pieces does not
// count as a run.
TEST_F(BuildManagerTest, SupportIsRefreshedFromTheLowestLayerUp) {
  const struct {
    uint8_t layer;
    int32_t sub_layer;
  } pieces[] = {{2, 1}, {1, 3}, {1, 1}, {3, 0}};
  uint16_t id = 0;
  for (const auto& [layer, sub_layer] : pieces) {
    PieceBehaviour& piece = Placed("me", ++id);
    piece.BuildingLayer = layer;
    piece.BuildSubLayer = sub_layer;
  }
  Manager().RefreshForce("me", false);
  EXPECT_EQ(PieceIDs("me"), (std::vector<int>{1, 2, 3, 4}));
  Manager().RefreshForce("me", true);
  EXPECT_EQ(PieceIDs("me"), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_EQ(Manager().CurrentCalculateForceIndex, 2);
  Manager().RefreshForce("nobody", true);
  EXPECT_EQ(Manager().CurrentCalculateForceIndex, 2);
}

// Objects can be destroyed without the manager being told, which leaves empty handles in its
// lists, cache and templates. Lookups must then give null, and the calls that walk the lists must
// pass over such entries and not put them into the cache.
TEST_F(BuildManagerTest, PiecesWhoseObjectsWentWithTheirSceneAreLeftOut) {
  PieceBehaviour& placed = Placed("other", 1);
  PieceBehaviour& pooled = NewPiece(kWall);
  Manager().CachePiece(kWall, &pooled);
  Placed("other", 2).Object().DestroyNow();
  placed.Object().DestroyNow();
  pooled.Object().DestroyNow();
  Manager().GetPieceTemplateByDataID(kFloor)->Object().DestroyNow();

  EXPECT_EQ(Manager().GetPiece("other", 1), nullptr);
  EXPECT_EQ(Manager().GetPieceByCache(kWall), nullptr);
  EXPECT_EQ(Manager().GetPieceTemplateByDataID(kFloor), nullptr);
  Manager().CheckTerritoryModel("other");
  Manager().RefreshForce("other", true);
  Manager().ClearPieces("other");
  EXPECT_TRUE(Manager().GetPieceList("other")->empty());
  Placed("other", 3);
  Manager().Destroy();
  EXPECT_TRUE(Manager().PieceList.empty());
}

// Two decimals are kept and the rest is cut off: -1.239 becomes -1.23, where rounding down would
// give -1.24.
TEST_F(BuildManagerTest, TruncationCutsTowardsZero) {
  EXPECT_EQ(BuildManager::Truncated({1.239f, -1.239f, 0.001f}), Vector3(1.23f, -1.23f, 0));
}

}  // namespace
}  // namespace qx
