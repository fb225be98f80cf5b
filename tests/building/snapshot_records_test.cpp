/*
 * Checks how live pieces and their socket links become message records through the Parse
 * functions. PieceInfo describes one piece with the links of its own sockets, PieceChangeInfo the
 * changed sockets of a neighbour, and UpdatePieceInfo joins a placed piece with the changes around
 * it. Absent pieces and lists come out as null, so a reader has to test for it before going
 * through a list.
 */
#include "building/manager/snapshot_records.h"
#include "tests/building/manager_test.h"

namespace qx {
namespace {

using namespace Building::Message;
using SnapshotRecordsTest = ManagerTest;

std::shared_ptr<Building::Socket::SocketBehaviour> SocketOf(PieceBehaviour& owner, uint32_t index) {
  auto socket = std::make_shared<Building::Socket::SocketBehaviour>();
  socket->OwnerPiece = &owner;
  socket->Index = index;
  // Takes any piece of the default type, so that it links.
  socket->PartOffsets.push_back(std::make_shared<Building::Socket::Offset>());
  return socket;
}

TEST_F(SnapshotRecordsTest, APieceKeepsOnlyTheLinksOfItsOwnSocketsInClientTerms) {
  PieceBehaviour& piece = Placed("me", 1, 4, kWall, {1, 2, 3});
  PieceBehaviour& above = Placed("me", 2, 4);
  PieceBehaviour& below = Placed("me", 3, 4);
  // The socket pointer is a temporary, so the link has to keep the socket alive until Parse reads
  // its index. The piece ends up linked to above through its own socket 6 and to below through the
  // other's socket 8; the latter link must not appear in its record.
  SocketOf(piece, 6)->LinkPiece(&above);
  SocketOf(below, 8)->LinkPiece(&piece);

  const auto info = PieceInfo::Parse(&piece);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->PieceDataID, kWall);
  EXPECT_EQ(info->PieceID, 1);
  EXPECT_EQ(info->GroupID, 4);
  EXPECT_EQ(info->BuildingLayer, 1);
  EXPECT_EQ(info->Position, Vector3(1, 2, 3));
  ASSERT_NE(info->SocketLinkInfoList, nullptr);
  ASSERT_EQ(info->SocketLinkInfoList->size(), 1u);
  EXPECT_EQ((*info->SocketLinkInfoList)[0]->SocketIndex, 6u);
  EXPECT_EQ((*info->SocketLinkInfoList)[0]->LinkedPieceID, 2);

  // Without links of its own the list is absent, not empty.
  EXPECT_EQ(PieceInfo::Parse(&above)->SocketLinkInfoList, nullptr);
  EXPECT_EQ(PieceInfo::Parse(nullptr), nullptr);
}

TEST_F(SnapshotRecordsTest, APlacementPairsThePieceWithItsNeighboursChanges) {
  PieceBehaviour& piece = Placed("me", 1);
  PieceBehaviour& left = Placed("me", 2);
  PieceBehaviour& right = Placed("me", 3);
  PieceLinkedStateChangeCollecter collecter;
  // Right is entered before left and its record has to come first, so the list does not follow
  // ascending piece ids. These sockets were never linked: Parse takes the collected sockets as
  // they are, and LinkedPieceID is the id of the placed piece, here 1.
  collecter[&right] = {SocketOf(right, 1), SocketOf(right, 2)};
  collecter[&left] = {SocketOf(left, 5)};

  const auto update = UpdatePieceInfo::Parse(&piece, collecter);
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->PieceInfo->PieceID, 1);
  ASSERT_EQ(update->OtherChangedPieceInfoList->size(), 2u);
  const PieceChangeInfo& first = *(*update->OtherChangedPieceInfoList)[0];
  EXPECT_EQ(first.PieceID, 3);
  ASSERT_EQ(first.SocketLinkInfoList->size(), 2u);
  EXPECT_EQ((*first.SocketLinkInfoList)[1]->SocketIndex, 2u);
  EXPECT_EQ((*first.SocketLinkInfoList)[1]->LinkedPieceID, 1);

  // A socket whose linked piece is gone leaves a null entry.
  const auto change = PieceChangeInfo::Parse(&left, nullptr, &collecter[&left]);
  ASSERT_EQ(change->SocketLinkInfoList->size(), 1u);
  // The list still has one entry for the changed socket, so its length alone does not promise a
  // usable record.
  EXPECT_EQ((*change->SocketLinkInfoList)[0], nullptr);
  EXPECT_EQ(PieceChangeInfo::Parse(&left, &piece, nullptr)->SocketLinkInfoList, nullptr);
  EXPECT_EQ(UpdatePieceInfo::Parse(nullptr, collecter), nullptr);
}

TEST_F(SnapshotRecordsTest, ScriptsBuildRecordsOfTheirOwn) {
  // The list is nil until the first link is added, and the script indexes it from 0, unlike a
  // plain Lua table. The second argument of SocketLinkInfo is the linked piece, hence the 5.
  EXPECT_EQ(RunScript("local info = Building.Message.PieceInfo.New(300, 1, 2, 3, Vector3.New(1, 2, 3), "
                      "Vector3.New(0, 90, 0)) "
                      "local before = info.SocketLinkInfoList == nil "
                      "info:AddSocketLinkInfo(Building.Message.SocketLinkInfo.New(4, 5)) "
                      "return tostring(before) .. ' ' .. info.PieceDataID .. ' ' .. "
                      "info.SocketLinkInfoList[0].LinkedPieceID")
                .ToText(),
            "true 300 5");
}

}  // namespace
}  // namespace qx
