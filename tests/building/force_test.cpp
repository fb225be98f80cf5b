/*
 * Checks how a building piece works out the force that holds it up. Pieces are linked by hand, one
 * of them is refreshed under a pass number, and its vertical, horizontal and total force are read
 * back. The supports get a preset bearing or default force, of which the refreshed piece takes a
 * share through its links. A second refresh under the same number changes nothing, so the tests
 * raise the number whenever a setting has changed.
 */
#include "tests/building/building_test.h"

namespace qx {
namespace {

// Pieces joined by hand, without the physics: a link needs only a socket of the right direction.
class SupportForce : public BuildingTest {
 protected:
  static PieceBehaviour& Storey(int layer, float force, float bearing = 0) {
    PieceBehaviour& piece = SceneObject::Create("Piece").AddComponent<PieceBehaviour>();
    piece.BuildingLayer = static_cast<uint8_t>(layer);
    piece.DefaultForce = force;
    piece.FullBearingForce = bearing;
    return piece;
  }
  // Links the two through a socket of `upper`'s.
  static void Join(PieceBehaviour& upper, PieceBehaviour& lower, Direction direction) {
    auto socket = std::make_shared<SocketBehaviour>();
    socket->OwnerPiece = &upper;
    socket->Direction = direction;
    // Both ends are linked with the one socket, so a walk that starts at either piece finds the
    // other.
    upper.LinkPiece(&lower, socket);
    lower.LinkPiece(&upper, socket);
  }
};

TEST_F(SupportForce, OfALonePieceIsItsOwn) {
  PieceBehaviour& piece = Storey(1, 1);
  piece.RefreshForce(1);
  EXPECT_EQ(piece.FullBearingForce, 1);
  EXPECT_FALSE(piece.CheckPlacementForce()) << "below the limit of 5";
  EXPECT_EQ(piece.CurrentCalculateForceIndex, 1);

  piece.InheritParentForce = true;
  piece.RefreshForce(2);
  // With inheritance on and no link to take from, the result is the lowest float and not the
  // piece's own 1.
  EXPECT_EQ(piece.FullBearingForce, std::numeric_limits<float>::lowest());
}

TEST_F(SupportForce, ComesFromBelowWeakenedAndSummedOrTheStrongest) {
  PieceBehaviour& top = Storey(2, 10);
  Join(top, Storey(1, 0, 20.4f), Direction::Up);
  top.RefreshForce(1);
  // Seven tenths of the rounded support arrive: 20 x 0.7 = 14, and the piece's own 10 on top makes
  // 24.
  EXPECT_FLOAT_EQ(top.VerticalForce, 14) << "20.4 counts as 20";
  EXPECT_FLOAT_EQ(top.FullBearingForce, 24);

  PieceBehaviour& wide = Storey(2, 0);
  Join(wide, Storey(1, 0, 20), Direction::Up);
  Join(wide, Storey(1, 0, 30), Direction::Up);
  Join(wide, Storey(2, 0, 100), Direction::Up);  // On the same storey: nothing from it.
  wide.RefreshForce(1);
  // (20 + 30) x 0.7 = 35. With the overlay off the stronger support counts alone: 30 x 0.7 = 21.
  EXPECT_FLOAT_EQ(wide.VerticalForce, 35);
  wide.VerticalForceOverlay = false;
  wide.RefreshForce(2);
  EXPECT_FLOAT_EQ(wide.VerticalForce, 21);
  wide.RefreshForce(2);
  EXPECT_FLOAT_EQ(wide.VerticalForce, 21) << "computed once a pass";
}

TEST_F(SupportForce, ComesFromNeighboursForAsManyStepsAsTheRootAllows) {
  PieceBehaviour& root = Storey(1, 0);
  PieceBehaviour& first = Storey(1, 10);
  PieceBehaviour& second = Storey(1, 10);
  PieceBehaviour& third = Storey(1, 10);
  Join(root, first, Direction::Center);
  Join(first, second, Direction::Center);
  Join(second, third, Direction::Center);
  root.RefreshForce(1);
  // A third step would add 0.01, enough to fail the comparison.
  EXPECT_FLOAT_EQ(root.HorizontalForce, 1.1f) << "10 x 0.1, and 10 x 0.1 x 0.1 a step further; no third step";

  // Second reaches the root through this piece, so its 0.1 is lost together with the 1 of first.
  first.HorizontalForceTransmitMaxStep = 0;
  root.RefreshForce(2);
  EXPECT_FLOAT_EQ(root.HorizontalForce, 0) << "a neighbour that neither gives nor passes on";

  PieceBehaviour& lower = Storey(1, 0);
  Join(lower, Storey(2, 10), Direction::Center);  // Higher up: nothing from it.
  lower.RefreshForce(1);
  EXPECT_FLOAT_EQ(lower.HorizontalForce, 0);
}

TEST_F(SupportForce, IsTakenOverFromTheStrongestLinkWhenInherited) {
  PieceBehaviour& piece = Storey(1, 0);
  piece.InheritParentForce = true;
  Join(piece, Storey(1, 0, 2.5f), Direction::Center);
  Join(piece, Storey(2, 0, 3.5f), Direction::Up);
  piece.RefreshForce(1);
  // Halves round to the even number, and the larger result wins although its piece stands a storey
  // higher.
  EXPECT_EQ(piece.FullBearingForce, 4) << "2.5 counts as 2 and 3.5 as 4";
  // A value set by hand tells the stored result from a fresh one, which would be 4 again.
  piece.FullBearingForce = 7;
  EXPECT_EQ(piece.CalculateParentForce(1), 7) << "already computed in this pass";
}

}  // namespace
}  // namespace qx
