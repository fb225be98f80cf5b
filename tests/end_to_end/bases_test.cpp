/*
 * Plays base building against a sample server with bots that exchange raw building messages. The
 * game port comes from the launcher's answer, then each bot enters with its own role. Messages
 * wait in a bot's inbox by command and are taken oldest first, so an expected piece id also shows
 * that no other message of that command came earlier.
 */
#include <httplib.h>

#include "engine/base/json.h"
#include "protocol/items/building.pb.h"
#include "tests/end_to_end/bot.h"
#include "tests/end_to_end/sample_game.h"

namespace qx {
namespace {

using namespace ProtoBuilding;

constexpr int kBuilding = 131;

class Bases : public BotTest {
 protected:
  void SetUp() override {
    httplib::Client web("http://" + server_.Launcher());
    port_ = Json::Parse(web.Get("/launcher")->body)["Servers"].Items().at(0)["Port"].AsInt();
  }
  // Hides both versions in BotTest, hence the qualified call; the typed one there listens to
  // message type 101 instead. It throws if nothing arrives, while a body that cannot be parsed
  // only fails the test.
  template <class Message>
  static Message Await(Bot& bot, int command) {
    Message message;
    EXPECT_TRUE(message.ParseFromString(BotTest::Await(bot, kBuilding, command)));
    return message;
  }
  // The position is in the world for a player's first piece and relative to the territory after
  // that. A nonzero linked_to also reports that existing piece as changed, now linked to the new
  // one.
  static void Place(Bot& bot, uint32_t piece_id, const Vector3& position, uint32_t linked_to = 0) {
    TCM_ADD_PIECE request;
    PIECE_INFO& piece = *request.mutable_piece_info();
    piece.set_pieceid(piece_id);
    piece.set_dataid(300);
    piece.set_groupid(1);
    piece.set_pos_x(position.x);
    piece.set_pos_y(position.y);
    piece.set_pos_z(position.z);
    if (linked_to) {
      CHANGE_INFO& change = *request.add_change_info();
      change.set_pieceid(linked_to);
      change.add_piece_link_infos()->set_linkedpieceid(piece_id);
    }
    bot.net.SendMessage(kBuilding, CM_ADD_PIECE, request);
  }

  SampleServer server_;
  int port_ = 0;
};

TEST_F(Bases, AFirstPieceFoundsATerritoryWithinWhichTheOthersAreAccepted) {
  Bot ada(port_), bob(port_);
  Enter(ada, "ada", "role-1");
  Enter(bob, "bob", "role-2");

  Place(ada, 1, {3000, 12, 4400});
  for (Bot* bot : {&ada, &bob}) {
    const auto founded = Await<TSM_INIT_PIECE_INFO>(*bot, SM_INIT_PIECE_INFO);
    ASSERT_EQ(founded.piece_info_from_svr_size(), 1);
    const PIECE_INFO_FORM_SVR& base = founded.piece_info_from_svr(0);
    EXPECT_EQ(base.role_id(), "role-1");
    EXPECT_NE(base.object_id(), 0u);
    EXPECT_EQ(base.home_info().territory_info().territory_x(), 3000);
    ASSERT_EQ(base.piece_info_size(), 1);
    // The founding position became the territory's origin, so the piece itself lies at 0 within
    // it.
    EXPECT_EQ(base.piece_info(0).pos_x(), 0);
    EXPECT_EQ(base.piece_info(0).level(), 1u);
  }

  // Piece 2 is within reach and 3 is too far out. Comparisons with NaN are false, so a plain
  // "distance > reach" would let 4 through. Bob's 9 founds a base of his own.
  Place(ada, 2, {10, 0, -10}, 1);
  Place(ada, 3, {80, 0, 0});
  Place(ada, 4, {std::numeric_limits<float>::quiet_NaN(), 0, 0});
  Place(bob, 9, {0, 0, 0});
  const auto added = Await<TSM_ADD_PIECE>(bob, SM_ADD_PIECE);
  EXPECT_EQ(added.role_id(), "role-1");
  EXPECT_EQ(added.piece_info().pieceid(), 2u);
  EXPECT_EQ(added.change_info(0).pieceid(), 1u);
  EXPECT_EQ(Await<TSM_ADD_PIECE>(ada, SM_ADD_PIECE).piece_info().pieceid(), 2u);
  // Beyond the territory's reach the placer alone hears that it is gone.
  const auto refused = Await<TSM_DEL_PIECE_INFO>(ada, SM_DEL_PIECE_INFO);
  EXPECT_EQ(refused.pieceid(0), 3u);
  EXPECT_EQ(Await<TSM_DEL_PIECE_INFO>(ada, SM_DEL_PIECE_INFO).pieceid(0), 4u);

  // Only one's own pieces can be removed.
  bob.net.SendMessage(kBuilding, CM_DEL_PIECE, [] {
    TCM_DEL_PIECE del;
    del.set_pieceid(2);
    return del;
  }());
  ada.net.SendMessage(kBuilding, CM_DEL_PIECE, [] {
    TCM_DEL_PIECE del;
    del.set_pieceid(1);
    return del;
  }());
  // Being Bob's first removal message, this also shows that he heard nothing of 3 and 4. Waiting
  // for it makes sure that piece 1 is gone before the next player enters.
  EXPECT_EQ(Await<TSM_DEL_PIECE_INFO>(bob, SM_DEL_PIECE_INFO).pieceid(0), 1u);

  // Who arrives later sees both bases as they stand, links included.
  Bot cat(port_);
  Enter(cat, "cat", "role-3");
  const auto shown = Await<TSM_INIT_PIECE_INFO>(cat, SM_INIT_PIECE_INFO);
  ASSERT_EQ(shown.piece_info_from_svr_size(), 2);
  const PIECE_INFO_FORM_SVR& ada_base = shown.piece_info_from_svr(0);
  // The base outlives its founding piece: 1 is gone and 2 remains.
  ASSERT_EQ(ada_base.piece_info_size(), 1);
  EXPECT_EQ(ada_base.piece_info(0).pieceid(), 2u);
  EXPECT_EQ(shown.piece_info_from_svr(1).role_id(), "role-2");
}

}  // namespace
}  // namespace qx
