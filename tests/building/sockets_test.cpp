/*
 * Covers sockets from a single one up to whole neighbourhoods: which pieces its offsets accept,
 * how occupancy is counted, and how a link is recorded on both pieces. The NewPieces tests add
 * physics. BuildManager lends a pooled SocketCollider to each bound socket, a new piece looks for
 * those it touches, and the links, its layer and the list of changed neighbours follow from that.
 * The pool outlives a single binding, so the tests that loop reset it between rounds.
 */
#include "building/build_manager.h"
#include "building/socket/socket_collider.h"
#include "tests/building/building_test.h"

namespace qx {
namespace {

using Building::Socket::SocketCollider;
using Building::Socket::SocketType;
using Sockets = BuildingTest;

TEST_F(Sockets, AcceptThePiecesOfTheirFirstMatchingOffset) {
  PieceBehaviour& owner = Piece(kZero);
  PieceBehaviour& other = Piece({5, 0, 0});
  other.CategoryID = 5;
  other.PieceTypeID = 7;
  SocketBehaviour socket;
  socket.OwnerPiece = &owner;
  EXPECT_FALSE(socket.AllowPiece(&other)) << "no offsets, no pieces";
  EXPECT_FALSE(socket.LinkPiece(&other));
  EXPECT_THAT(owner.LinkedPieceInfos, IsEmpty());

  const auto by_category = std::make_shared<Offset>(Offset{Referer::ByCategory, 0, 5});
  const auto by_piece = std::make_shared<Offset>(Offset{Referer::ByPiece, 7, 0});
  // Order decides. With category 5 and type 7 both offsets match and the earlier one wins; once
  // the category is 6, the search goes on to the offset by type. The null entry in front must be
  // skipped.
  socket.PartOffsets = {nullptr, by_category, by_piece};
  EXPECT_EQ(socket.GetOffset(&other), by_category);
  other.CategoryID = 6;
  EXPECT_EQ(socket.GetOffset(&other), by_piece);
  EXPECT_FALSE(socket.AllowPiece(nullptr));
}

TEST_F(Sockets, AreOccupiedOncePerPieceAndNeverByTheirOwn) {
  PieceBehaviour& owner = Piece(kZero);
  PieceBehaviour& other = Piece({5, 0, 0});
  const auto socket = Socket(owner, kUp);
  socket->AddOccupancy(&other);
  socket->AddOccupancy(&other);
  EXPECT_EQ(socket->BusySpaces.size(), 1u);
  EXPECT_TRUE(socket->CheckOccupancy(&Piece({9, 0, 0}))) << "a piece of the same category";
  // The owner does get an entry, although CheckOccupancy then denies it. The list goes from other,
  // owner to owner alone, and adding other again makes two with other at the back.
  socket->AddOccupancy(&owner);
  EXPECT_FALSE(socket->CheckOccupancy(&owner));
  socket->RemoveOccupancy(&other);
  socket->AddOccupancy(&other);
  EXPECT_EQ(socket->BusySpaces.size(), 2u);
  EXPECT_EQ(socket->BusySpaces.back()->Piece, &other);
}

TEST_F(Sockets, LinkTwoPiecesOnceAndPreferEachPiecesOwnSocket) {
  PieceBehaviour& a = Piece(kZero);
  PieceBehaviour& b = Piece({1, 0, 0});
  const auto a_socket = Socket(a, kRight * 0.5f), b_socket = Socket(b, kLeft * 0.5f);
  ASSERT_TRUE(a_socket->LinkPiece(&b));
  // The first call already linked both pieces through a's socket. This one adds no second link but
  // makes b's record name its own socket, while a's record keeps a_socket.
  ASSERT_TRUE(b_socket->LinkPiece(&a));
  ASSERT_EQ(a.LinkedPieceInfos.size(), 1u);
  ASSERT_EQ(b.LinkedPieceInfos.size(), 1u);
  EXPECT_EQ(a.LinkedPieceInfos[0]->LinkedSocket, a_socket);
  EXPECT_EQ(b.LinkedPieceInfos[0]->LinkedSocket, b_socket);
  EXPECT_TRUE(a.CheckInitiativeLink(a.LinkedPieceInfos[0].get()));

  // Reported by the server: by socket id.
  PieceBehaviour& c = Piece({2, 0, 0});
  // InitPiece has to run first, because the next call finds the socket by its id.
  b.InitPiece();
  b.LinkPiece(b_socket->SocketID, &c);
  EXPECT_EQ(c.LinkedPieceInfos.at(0)->LinkedPiece, &b);

  PieceLinkedStateChangeCollecter changes;
  // The collecter names neighbours whose own sockets lost a link. The link to c ran through b's
  // socket, so c has nothing to report.
  b.UnlinkAllPiece(&changes);
  EXPECT_THAT(b.LinkedPieceInfos, IsEmpty());
  EXPECT_THAT(a.LinkedPieceInfos, IsEmpty());
  ASSERT_EQ(changes.size(), 1u) << "only a's own socket lost a link; c linked through b's";
  EXPECT_THAT(changes[&a], ElementsAre(a_socket));
}

// A new piece on the sockets of its neighbours: each socket collider stands on a socket of a placed piece.
class NewPieces : public BuildingTest {
 protected:
  static void Bind(const std::shared_ptr<SocketBehaviour>& socket) {
    BuildManager::Instance().BindSocketCollider(socket, socket->OwnerPiece.Get());
    // The collider has just been moved onto the socket; without the sync an overlap query could
    // still find it at its old place.
    Physics::SyncTransforms();
  }
};

TEST_F(NewPieces, TakeTheirStoreyFromTheSocketsTheyTouch) {
  PieceBehaviour& floor = Piece(kZero);
  PieceBehaviour& wall = Piece({1.5f, 0, 0});
  floor.BuildingLayer = 1;
  wall.BuildingLayer = 3;
  // Both sockets lie on the bottom edges of the new piece, which spans x from 0.5 to 1 and y from
  // 0.5 to 1.5: this one at (0.5, 0.5, 0), the wall's at (1.5 - 0.5, 0.5, 0).
  const auto up = Socket(floor, {0.5f, 0.5f, 0}, 0, Direction::Up, 1);
  const auto center = Socket(wall, {-0.5f, 0.5f, 0}, 0, Direction::Center);

  // Touching the Up socket of a floor on layer 1 gives 2, and the Center socket of a wall on layer
  // 3 gives that same 3. With both touched the result is 2, and a piece that touches none starts
  // at 1.
  const struct {
    std::vector<std::shared_ptr<SocketBehaviour>> sockets;
    int layer;
  } cases[] = {{{up, center}, 2}, {{center}, 3}, {{}, 1}};
  for (const auto& [sockets, layer] : cases) {
    SCOPED_TRACE(layer);
    BuildManager::Instance().ResetBindedSocketCollider();
    for (const auto& socket : sockets) Bind(socket);
    PieceBehaviour& piece = Piece({0.75f, 1, 0}, {0.5f, 1, 0.5f});
    PieceLinkedStateChangeCollecter changes;
    piece.InitPieceCanLinkSockets(&changes);
    EXPECT_EQ(piece.BuildingLayer, layer);
    EXPECT_EQ(piece.LinkedPieceInfos.size(), sockets.size());
    EXPECT_EQ(changes.size(), sockets.size());
    // The piece has to go at once, or the next case would find it standing in the same place with
    // its links.
    piece.Object().DestroyNow();
  }
}

TEST_F(NewPieces, NeedTheSocketsSphereToReachThemUnlessDetectionIsLoose) {
  PieceBehaviour& floor = Piece(kZero);
  // The sphere of the socket is far above the box, while its collider, much larger, reaches the piece.
  const auto socket = Socket(floor, {0, 3, 0}, 0, Direction::Up, 1, 0.2f);
  // The offset brings the collider down to y = 3 - 2.5 = 0.5, the bottom of the piece's box, which
  // spans 0.5 to 1.5. The socket itself stays at 3, and with a radius of 0.2 it reaches down to
  // 2.8 only.
  socket->Center = {0, -2.5f, 0};
  socket->Radius = 0.2f;
  Bind(socket);
  SocketCollider& collider = *BuildManager::Instance().CahcedSocketColliderList.at(0);
  static_cast<SphereCollider&>(*collider.CurrentCollider).SetRadius(1);
  Physics::SyncTransforms();

  PieceBehaviour& piece = Piece({0, 1, 0});
  piece.InitPieceCanLinkSockets(nullptr);
  EXPECT_THAT(piece.LinkedPieceInfos, IsEmpty());
  // Loose detection accepts the touch of the collider alone, so the same call now links.
  piece.PreciseDetection = false;
  piece.InitPieceCanLinkSockets(nullptr);
  EXPECT_EQ(piece.LinkedPieceInfos.size(), 1u);
}

TEST_F(NewPieces, APooledColliderTakesTheShapeOfEachSocketItStandsOn) {
  PieceBehaviour& floor = Piece(kZero);
  const auto sphere = Socket(floor, {0, 0.5f, 0}, 0, Direction::Up, 0, 0.3f);
  const auto box = Socket(floor, {1, 0.5f, 0});
  box->Type = SocketType::Attachment;
  box->AttachmentBounds = {{0, 0.1f, 0}, {0.4f, 0.2f, 0.1f}};
  auto& pool = BuildManager::Instance();
  // The order covers a change of shape, the same shape twice in a row, and the change back.
  for (const auto& socket : {sphere, box, box, sphere}) {
    Bind(socket);
    Step();
    SocketCollider& collider = *pool.CahcedSocketColliderList.at(0);
    // Counted after a frame step, by when a replaced shape must be gone; a leftover one would go
    // on answering queries.
    ASSERT_EQ(collider.Object().GetComponents<Collider>().size(), 1u);
    if (socket == sphere) {
      const auto* shape = dynamic_cast<SphereCollider*>(collider.CurrentCollider.Get());
      ASSERT_NE(shape, nullptr) << "a socket is probed as a sphere";
      EXPECT_EQ(shape->Radius(), 0.3f);
    } else {
      const auto* shape = dynamic_cast<BoxCollider*>(collider.CurrentCollider.Get());
      ASSERT_NE(shape, nullptr) << "an attachment is probed as a box";
      EXPECT_THAT(shape->Size(), IsNear(Vector3(0.4f, 0.2f, 0.1f)));
    }
    EXPECT_TRUE(collider.ColliderIsEnabled());
    // Handing the collider back lets the next socket take the same one, so index 0 is right in
    // each round.
    pool.ResetBindedSocketCollider();
  }
}

TEST_F(NewPieces, NeverLinkToOtherPlayersOrGroups) {
  const struct {
    std::string role;
    int group;
  } cases[] = {{"2", 1}, {kLocalRole, 2}};
  // One case varies the role and the other the group, so each condition is tested by itself. The
  // search is run from both sides, from the piece to the sockets and from its sockets to the
  // pieces.
  for (const auto& [role, group] : cases) {
    PieceBehaviour& floor = Piece(kZero, kOne, role, group);
    const auto socket = Socket(floor, {0, 0.5f, 0});
    Bind(socket);
    PieceBehaviour& piece = Piece({0, 1, 0});
    piece.InitPieceCanLinkSockets(nullptr);
    piece.InitSocketCanLinkPieces();
    EXPECT_THAT(piece.LinkedPieceInfos, IsEmpty()) << role << " " << group;
    floor.Object().DestroyNow();
    piece.Object().DestroyNow();
    BuildManager::Instance().ResetBindedSocketCollider();
  }
}

TEST_F(NewPieces, LinkBothWaysOncePlaced) {
  Builder();
  PieceBehaviour& floor = Piece(kZero);
  const auto floor_socket = Socket(floor, {0, 0.5f, 0});
  PieceBehaviour& piece = Piece({0, 1, 0});
  // At y = 1 - 0.5 this socket meets the floor's at 0.5, so the link can be found from either
  // side.
  const auto own_socket = Socket(piece, {0, -0.5f, 0});
  piece.InitPiece();

  PieceLinkedStateChangeCollecter changes;
  piece.CalculateSocketLinkState(&changes);
  ASSERT_EQ(piece.LinkedPieceInfos.size(), 1u);
  EXPECT_EQ(piece.LinkedPieceInfos[0]->LinkedSocket, own_socket) << "its own socket wins";
  EXPECT_EQ(floor.LinkedPieceInfos[0]->LinkedSocket, floor_socket);
  EXPECT_THAT(changes[&floor], ElementsAre(floor_socket)) << "only the neighbour's sockets are reported";
  EXPECT_EQ(piece.BuildingLayer, 1);

  // The neighbour search binds pooled colliders to the sockets of both, and reuses them the next time.
  auto& pool = BuildManager::Instance();
  // Two sockets have taken colliders, the floor's first and then the piece's own. The next search
  // starts over from the front of the list, so the list does not grow.
  EXPECT_EQ(pool.CurrentSocketColliderIndex, 2);
  piece.UpdateNeighborsDetector();
  EXPECT_EQ(pool.CahcedSocketColliderList.size(), 2u);
  EXPECT_TRUE(pool.CahcedSocketColliderList[0]->ColliderIsEnabled());
  EXPECT_THAT(pool.CahcedSocketColliderList[0]->Object().Position(), IsNear(floor_socket->GetPosition()));

  // This works because Builder() was called at the start; without a builder the state would stay
  // Placed. The second collider stays in the pool but is reset, as no socket claims it now.
  piece.ChangeState(StateType::Preview);
  piece.UpdateNeighborsDetector();
  EXPECT_EQ(pool.CurrentSocketColliderIndex, 1) << "a preview's own sockets take no colliders";
  EXPECT_TRUE(pool.CahcedSocketColliderList[1]->IsReset());
}

}  // namespace
}  // namespace qx
