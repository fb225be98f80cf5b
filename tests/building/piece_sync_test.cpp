/*
 * Checks how the build manager keeps its pieces in step with the server. The first fixture catches
 * the records that local placements produce and feeds server messages straight into the handlers;
 * the second starts the script side and reads what reaches a stub of the network proxy. Positions
 * pass through three frames: the client's, shifted by the dynamic world centre, the world's, and
 * the one relative to a player's territory. Piece and group ids are reserved in shared lists, so
 * several tests look at those lists as well as at the pieces.
 */
#include <numeric>

#include "core/game_manager.h"
#include "engine/device/device.h"
#include "render/instances/eliminate/eliminate_render_manager.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "tests/building/manager_test.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

class PieceSyncTest : public ManagerTest {
 protected:
  PieceSyncTest() {
    // Each local placement hands its record to this callback, so the tests can read it without a
    // network.
    Manager().SetAddPieceCallBack(
        [this](const std::shared_ptr<building::PIECE_INFO>& info) { sent_.push_back(info); });
  }
  // The callback is static and one test lets it capture a local vector by reference, so it must
  // not outlast that test.
  ~PieceSyncTest() override { BuilderController::OnAddedPieceByServerInitCallBack = nullptr; }

  // The local player places the template of `dataID` at a client position.
  static void PlaceLocally(int dataID, const Vector3& position,
                           std::shared_ptr<Building::Socket::SocketBehaviour> socket = nullptr) {
    Manager().PlacePieceByLocalPlayer(Manager().GetPieceTemplateByDataID(dataID), position, {0, 90, 0}, kOne,
                                      std::move(socket), 0, 0);
  }
  // A pooled piece of the data id with one socket of id 0 and index `index` that takes pieces of the default
  // type, taken before any new copy.
  static PieceBehaviour& PooledWithSocket(int dataID, uint32_t index) {
    PieceBehaviour& piece = NewPiece(dataID);
    auto socket = std::make_shared<Building::Socket::SocketBehaviour>();
    socket->Index = index;
    socket->OwnerPiece = &piece;
    socket->PartOffsets.push_back(std::make_shared<Building::Socket::Offset>());  // Takes the default type.
    piece.Sockets.push_back(socket);
    // The pool is filed by data id, and a later placement or server record of that id takes this
    // piece, with its socket, instead of copying the template.
    Manager().CachePiece(dataID, &piece);
    return piece;
  }
  // Goes through the handler for a single added piece, which carries no home or object id; the
  // owner comes from ObjectIDMapping.
  static void Add(const std::string& player, std::shared_ptr<building::PIECE_INFO> record) {
    auto message = std::make_shared<building::TSM_ADD_PIECE>();
    message->_role_id = player;
    message->_piece_info = std::move(record);
    Manager().OnReceivedAddPieceInfoMessage(message);
  }

  std::vector<std::shared_ptr<building::PIECE_INFO>> sent_;
};

TEST_F(PieceSyncTest, ALocalPlacementIsShownAtOnceAndSentRelativeToTheTerritory) {
  SubSceneManager::DynamicWorldCenter = {50, 0, 50};
  // The client position is (60, 5, 140), the world position less the centre. Without a territory
  // the world position (110, 5, 190) is sent; with one at (100, 0, 200) the same spot is sent as
  // (10, 5, -10).
  PlaceLocally(kWall, Vector3(110, 5, 190) - Vector3(50, 0, 50));
  Manager().UpdateTerritory("me", true, {100, 0, 200}, 1, false);
  PlaceLocally(kWall, Vector3(110, 5, 190) - Vector3(50, 0, 50));

  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(Vector3(sent_[0]->_pos_x, sent_[0]->_pos_y, sent_[0]->_pos_z), Vector3(110, 5, 190));
  EXPECT_THAT(Vector3(sent_[1]->_pos_x, sent_[1]->_pos_y, sent_[1]->_pos_z), IsNear(Vector3(10, 5, -10)));
  EXPECT_EQ(sent_[1]->_dataID, static_cast<uint32_t>(kWall));
  EXPECT_EQ(sent_[1]->_pieceID, 2u);
  // A placement without a socket opens a group of its own, so the second one gets group 2.
  EXPECT_EQ(sent_[1]->_groupID, 2u);
  EXPECT_EQ(sent_[1]->_layer, 1u);
  EXPECT_NEAR(sent_[1]->_rot_y, 90, 1e-3);
  // The id is filled in, but its valid flag stays off.
  EXPECT_FALSE(sent_[1]->_pieceID_valid);

  const PieceBehaviour* piece = Manager().GetPiece("me", 2);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->PieceCurrentLevel, 1);
  // The largest signed 32-bit number stands in until the server's record brings the real hit
  // points.
  EXPECT_EQ(piece->PieceCurrentHp, 2147483647u);
  EXPECT_EQ(piece->PlayerRoleID, "me");
  // What is placed is a copy; the template stays available for the next placement.
  EXPECT_NE(piece, Manager().GetPieceTemplateByDataID(kWall));
  EXPECT_TRUE(piece->Object().IsActiveSelf());
  EXPECT_EQ(Ids(Manager().PieceIDList), (std::vector<int>{1, 2}));
}

TEST_F(PieceSyncTest, APieceOnASocketJoinsTheGroupOfTheSocketsPiece) {
  PieceBehaviour& grouped = Placed("me", 1, 12);
  PieceBehaviour& ungrouped = Placed("me", 2, 0);
  const auto socketOf = [](PieceBehaviour& owner) {
    auto socket = std::make_shared<Building::Socket::SocketBehaviour>();
    socket->OwnerPiece = &owner;
    return socket;
  };
  // The ids of the two pieces are entered by hand, so the placements below take 3 and 4.
  Manager().PieceIDList = {1, 2};
  PlaceLocally(kWall, kZero, socketOf(grouped));
  PlaceLocally(kWall, kZero);
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0]->_groupID, 12u);
  // Without a socket the piece takes a free group id, here 1, although group 12 is in use.
  EXPECT_EQ(sent_[1]->_groupID, 1u);

  // A group of 0 refuses the placement; the copy waits in the pool.
  PlaceLocally(kFloor, kZero, socketOf(ungrouped));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("GroupID Invalid")));
  EXPECT_EQ(sent_.size(), 2u);
  // No 5 appears, so the refused placement holds no piece id.
  EXPECT_EQ(Ids(Manager().PieceIDList), (std::vector<int>{1, 2, 3, 4}));
  // This is the first floor that the test places, so the one in the pool can only be the refused
  // copy.
  PieceBehaviour* pooled = Manager().GetPieceByCache(kFloor);
  ASSERT_NE(pooled, nullptr);
  EXPECT_FALSE(pooled->Object().IsActiveSelf());
}

TEST_F(PieceSyncTest, TheServersRecordOfAPieceJustPlacedRefillsIt) {
  Manager().ObjectIDMapping["me"] = 5;
  PlaceLocally(kWall, kZero);
  PieceBehaviour* placed = Manager().GetPiece("me", 1);
  Add("me", Record(1, kWall, 1, {3, 0, 4}));
  EXPECT_EQ(PieceIDs("me"), std::vector<int>{1});
  // The record has the same player and piece id as the local piece, so that object is refilled. A
  // second piece would leave two models on one spot and count twice in the group.
  EXPECT_EQ(Manager().GetPiece("me", 1), placed);
  EXPECT_EQ(placed->PieceCurrentLevel, 2);
  EXPECT_EQ(placed->PieceCurrentHp, 50u);
  EXPECT_EQ(placed->PieceMaxHp, 80u);
  EXPECT_EQ(placed->Object().Position(), Vector3(3, 0, 4));
  EXPECT_EQ(placed->OwnerObjectID, 5u);
  EXPECT_EQ(Manager().GetGroup("me", 1, false)->PieceCount(), 1);
}

TEST_F(PieceSyncTest, AServerPieceWithoutATemplateIsSkippedButItsIdsAreKept) {
  std::vector<PieceBehaviour*> announced;
  BuilderController::OnAddedPieceByServerInitCallBack = [&](PieceBehaviour* piece) {
    announced.push_back(piece);
  };
  // Data id 999 has no template. Piece id 9 and group id 3 are still reserved, so that a later
  // local placement does not pick an id that the server has given out; the second record with the
  // same numbers adds no duplicates.
  Add("me", Record(9, 999, 3));
  Add("other", Record(9, kWall, 3));
  EXPECT_EQ(PieceIDs("me"), std::vector<int>{});
  EXPECT_EQ(Ids(Manager().PieceIDList), std::vector<int>{9});
  EXPECT_EQ(Ids(Manager().GroupIDList), std::vector<int>{3});
  ASSERT_EQ(announced.size(), 2u);
  // The callback is also run for the skipped piece, with null, so whoever sets it has to expect
  // that.
  EXPECT_EQ(announced[0], nullptr);
  EXPECT_EQ(announced[1], Manager().GetPiece("other", 9));
  // Without an owner recorded for him, the piece has none.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("owner objectID == 0"), HasSubstr("owner objectID == 0")));
}

TEST_F(PieceSyncTest, AServerPieceWithoutAPlaceIsRefused) {
  // With an owner on record, the refusals are the only errors left to expect.
  Manager().ObjectIDMapping["other"] = 5;
  Add("other", Record(1, kWall, 1, {std::numeric_limits<float>::infinity(), 0, 0}));
  // One bad component is enough: the first record has an infinite position, the second a rotation
  // that is not a number.
  auto turned = Record(2);
  turned->_rot_y = std::numeric_limits<float>::quiet_NaN();
  Add("other", turned);
  EXPECT_EQ(PieceIDs("other"), std::vector<int>{});
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("piece 1 of other has no place"),
                                        HasSubstr("piece 2 of other has no place")));
}

TEST_F(PieceSyncTest, PiecesInViewAreLinkedOnceAllOfThemExist) {
  PieceBehaviour& first = PooledWithSocket(kWall, 0);
  PieceBehaviour& second = PooledWithSocket(kWall, 0);
  // Piece 1 names piece 2, whose record comes later in the message. Linking while the pieces are
  // still being made would not find it, so the links have to wait until both exist.
  auto linking = Record(1);
  Link(*linking, 0, 2);
  Appear({Entry("other", {linking, Record(2)}, Vector3(100, 0, 100), 2)});
  // The pool hands out the piece that was put in first, so the records meet the prepared pieces in
  // order.
  EXPECT_EQ(Manager().GetPiece("other", 1), &first);
  EXPECT_EQ(Manager().GetPiece("other", 2), &second);
  EXPECT_EQ(Linked(first), std::vector<int>{2});
  // The message describes the link from one side, yet the other piece gets its half too.
  EXPECT_EQ(Linked(second), std::vector<int>{1});
  EXPECT_EQ(first.OwnerObjectID, 77u);
  EXPECT_EQ(Manager().ObjectIDMapping["other"], 77u);
  EXPECT_EQ(Manager().GetTerritoryOrigin("other"), Vector3(100, 0, 100));
  // The record's position is zero, so the piece stands at the territory's origin.
  EXPECT_EQ(first.Object().Position(), Vector3(100, 0, 100));
  ASSERT_EQ(Manager().OtherTerritoryList.size(), 1u);
  EXPECT_EQ(Manager().OtherTerritoryList[0]->TerritoryPos, Vector3(100, 0, 100));
}

TEST_F(PieceSyncTest, AHomeWithoutTerritoryOrLevelIsAnInvalidTerritoryOfTheFirstLevel) {
  SubSceneManager::DynamicWorldCenter = {10, 0, 10};
  // The range is registered for level 1, which is what a home without a level falls back to, hence
  // the 25 below.
  Manager().AddTerritoryLevelInfo(1, 25);
  Appear({Entry("other", {Record(1, kWall, 1, {1, 0, 1})})});
  const TerritoryInfo* territory = Manager().GetTerritoryInfo("other");
  ASSERT_NE(territory, nullptr);
  EXPECT_FALSE(territory->IsValid);
  EXPECT_EQ(territory->Range, 25);
  const auto box = AssetInstanceEliminateRenderManager::Find("other");
  ASSERT_TRUE(box);
  // The missing territory counts as one at the world's origin, which is (-10, 0, -10) for the
  // client. The piece at (1, 0, 1) lands at (-9, 0, -9) in the same way.
  EXPECT_EQ(box->Object().Position(), Vector3(-10, 0, -10));
  // An invalid territory still has its info and its box, but it is kept out of the list of other
  // players' territories.
  EXPECT_TRUE(Manager().OtherTerritoryList.empty());
  EXPECT_EQ(Manager().GetPiece("other", 1)->Object().Position(), Vector3(-9, 0, -9));
}

TEST_F(PieceSyncTest, ChangesWaitTheirTurnBehindWhatIsQueuedBeforeThem) {
  Appear({Entry("other", {Record(1), Record(2)})});
  // With the loader paused, the calls below are merely queued. Even their checks wait, as the
  // missing piece 5 and the empty player name log nothing yet.
  Manager().GetResourceLoader().UpdateEnabled(false);
  Manager().OnReceivedPieceLevelUp("other", 1, 3, 300);
  Manager().OnReceivedPieceUpdateHp("other", 1, 120);
  Manager().OnReceivedPieceUpdateHp("other", 5, 120);
  Manager().OnReceivedPieceLevelUp("", 1, 3, 300);
  EXPECT_EQ(Manager().GetPiece("other", 1)->PieceCurrentLevel, 2);
  EXPECT_THAT(TakeErrors(), IsEmpty());

  // Switching the loader on works off the queue before it returns, so the results can be read
  // without stepping. The level-up and the hit points are applied in the order in which they came.
  Manager().GetResourceLoader().UpdateEnabled(true);
  const PieceBehaviour* piece = Manager().GetPiece("other", 1);
  EXPECT_EQ(piece->PieceCurrentLevel, 3);
  EXPECT_EQ(piece->PieceMaxHp, 300u);
  EXPECT_EQ(piece->PieceCurrentHp, 120u);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("OnReceivedPieceUpdateHp piece is Null"),
                                        HasSubstr("OnReceivedPieceLevelUp playerID is Null")));
}

TEST_F(PieceSyncTest, RemovedAndVanishedBuildingsGoWithTheirRecords) {
  Appear({Entry("other", {Record(1), Record(2), Record(3)}, Vector3(5, 0, 5))});
  auto removal = std::make_shared<building::TSM_DEL_PIECE_INFO>();
  removal->_role_id = "other";
  // Id 8 belongs to no piece. It is passed over without an error and does not stop the removal of
  // 2.
  removal->_pieceID = std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{2, 8});
  Manager().OnReceivedDelPieceInfoMessage(removal);
  EXPECT_EQ(PieceIDs("other"), (std::vector<int>{1, 3}));

  Manager().OnReceivedPieceDisappearMessage("other", false);
  EXPECT_EQ(PieceIDs("other"), std::vector<int>{});
  // Besides the pieces, the owner's id, the territory and its box have to go, or a player who
  // comes back would meet stale entries.
  EXPECT_FALSE(Manager().ObjectIDMapping.contains("other"));
  EXPECT_TRUE(Manager().OtherTerritoryList.empty());
  EXPECT_EQ(Manager().GetTerritoryInfo("other"), nullptr);
  EXPECT_FALSE(AssetInstanceEliminateRenderManager::Find("other"));

  Manager().OnReceivedPieceDisappearMessage("", true);
  // An empty player name and a null message are each logged and otherwise ignored.
  Manager().OnReceivedDelPieceInfoMessage(nullptr);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("OnReceivedDelAllPieceInfoMessage playerID is Null"),
                                        HasSubstr("delPieceMessageInfo or")));
}

// The requests reach the server through the scripts' network proxy.
class PieceRequestTest : public ManagerTest {
 protected:
  PieceRequestTest() {
    QuietScripts();
    // The stub has to be written before the kernel starts, so that the scripts load it as their
    // proxy. It notes type, command and piece id of each message and keeps the latest in `last`.
    // An added piece has its id inside _piece_info, a removal directly in the message.
    WriteFile(folder_ / "scripts/Network/NetworkProxy.lua",
              "sent = {} function SendNetworkMessageFromHost(typeId, cmdId, message) last = message "
              "local adding = tostring(message):find('TCM_ADD_PIECE') "
              "local id = adding and message._piece_info._pieceID or message._pieceID "
              "table.insert(sent, typeId .. ' ' .. cmdId .. ' ' .. id) "
              "end function OnReceivedByteMessage() end");
    SyncCatalog::s_Initialized = true;
    Device::Set("reachability", "none");
    LuaKernel::InitKernel();
    GameManager::StartGameManager();
  }
  static std::string Sent() {
    return LuaKernel::GetMainState()->Run("return table.concat(sent, ', ')").ToText();
  }
};

TEST_F(PieceRequestTest, APlacementAndARemovalAreSentAndTheRemovalWaitsForTheServer) {
  Manager().PlacePieceByLocalPlayer(Manager().GetPieceTemplateByDataID(kWall), kZero, kZero, kOne, nullptr, 0,
                                    0);
  PieceBehaviour* piece = Manager().GetPiece("me", 1);
  Manager().DestroyPieceByLocalPlayer(piece);
  Manager().DestroyPieceByLocalPlayer(nullptr);
  // Both messages are of type 131 and about piece 1: command 1 is the placement, command 2 the
  // removal. The null piece sends nothing.
  EXPECT_EQ(Sent(), "131 1 1, 131 2 1");
  // The request alone removes nothing; the piece stays until the server's removal message arrives.
  EXPECT_EQ(Manager().GetPiece("me", 1), piece);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("SendDelPieceMessage error,piece == null")));
}

TEST_F(PieceRequestTest, AChangedSocketThatIsGoneKeepsItsPlaceInThePlacement) {
  Manager().PlacePieceByLocalPlayer(Manager().GetPieceTemplateByDataID(kWall), kZero, kZero, kOne, nullptr, 0,
                                    0);
  PieceBehaviour* wall = Manager().GetPiece("me", 1);
  ASSERT_TRUE(wall);
  auto socket = std::make_shared<Building::Socket::SocketBehaviour>();
  socket->Index = 4;
  PieceLinkedStateChangeCollecter changes;
  // The second socket is null. Its entry must still be sent, so that the entries after it would
  // keep their positions.
  changes[Handle<PieceBehaviour>(wall)] = {socket, nullptr};
  // This message replaces that of the placement in `last`, so the script below reads the changes
  // given here.
  Manager().SendAddPieceMessage(wall, changes, 0, 0);
  EXPECT_EQ(
      LuaKernel::GetMainState()
          ->Run("local links = last._change_info[0]._piece_link_infos "
                "return links.Count .. ' ' .. links[0]._index .. ' ' .. links[0]._linkedPieceID .. ' ' .. "
                "tostring(links[1])")
          .ToText(),
      "2 4 1 nil");
}

TEST_F(PieceRequestTest, APlacementIsRefusedOnceEveryPieceIdIsTaken) {
  // The ids run from 1 to 65535, which uses up the 16-bit range, as 0 is not given out.
  BuildManager::IDList all(0xFFFF);
  std::iota(all.begin(), all.end(), uint16_t{1});
  Manager().PieceIDList = all;
  // Copied before the attempt, because the placement reserves a group id first and has to give it
  // back when no piece id is found.
  const BuildManager::IDList groups = Manager().GroupIDList;
  Manager().PlacePieceByLocalPlayer(Manager().GetPieceTemplateByDataID(kWall), kZero, kZero, kOne, nullptr, 0,
                                    0);
  EXPECT_EQ(Sent(), "");
  // Looks under id 0 to make sure that no piece was filed there for want of a free id.
  EXPECT_FALSE(Manager().GetPiece("me", 0));
  EXPECT_EQ(Manager().GroupIDList, groups) << "the group id that it took is free again";
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("has no free piece id")));
}

}  // namespace
}  // namespace qx
