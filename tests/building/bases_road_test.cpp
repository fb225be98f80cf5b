/*
 * Plays the server side of a connection and checks building traffic in both directions through the
 * Lua scripts. The fixture has the scripts connect to a local gateway; a placement made on the
 * build manager is then read back as a request frame, and messages framed by the test travel
 * through the scripts into the manager's piece lists. Delivery is not immediate, so the test
 * writes a marker frame after its message and steps until a Lua handler has seen it before it
 * asserts anything.
 */
#include "core/game_manager.h"
#include "engine/device/device.h"
#include "protocol/items/building.pb.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "tests/building/manager_test.h"
#include "tests/net/test_gateway.h"

namespace qx {
namespace {

// Packet type of the building messages in both directions; Await skips packets that carry another
// one.
constexpr int kBuilding = 131;

// The sample's scripts connected to a server that the test plays: placements go out through their codec, and
// the server's building messages come back through them to the build manager.
class BasesRoad : public ManagerTest {
 protected:
  BasesRoad() {
    SyncCatalog::s_Initialized = true;
    Device::Set("reachability", "none");
    LuaKernel::InitKernel();
    GameManager::StartGameManager();
    Run(fmt::format("Connection = require('Network.Connection') Connection.Open('127.0.0.1', {})",
                    gateway_.port));
    // The script has to open the connection before this, since the gateway accepts what the script
    // opened. The pong handler below must be in place before the first CatchUp, which waits for
    // the flag that it sets.
    gateway_.AcceptAndSetUp();
    Run("Connection.On('PING_PONG.SM_PONG', function() caught_up = true end)");
    Run("require('Building.Bases').Watch()");
    CatchUp();
  }

  static void Run(const std::string& code) { LuaKernel::GetMainState()->Run(code); }
  void Answer(int command, const google::protobuf::MessageLite& message) {
    gateway_.Write(gateway_.Frame(kBuilding, command, AsBytes(message.SerializePartialAsString())));
    CatchUp();
  }
  // Until the client has read all that was written to it.
  void CatchUp() {
    // The flag is cleared before the frame goes out, so that a true value can only stem from this
    // frame. Frames arrive in the order written, so what was written earlier has been read by
    // then.
    Run("caught_up = false");
    gateway_.Write(gateway_.Frame(9, 1));
    EXPECT_TRUE(StepUntil([] { return LuaKernel::GetMainState()->Run("return caught_up").As<bool>(); }, 0));
  }
  // Packets that do not match are read and dropped, so a later call cannot find them again: await
  // requests in the order they are sent. When no packet is left it throws, which ends the test
  // instead of looping on.
  template <class Message>
  Message Await(int command) {
    for (;;) {
      const auto packet = gateway_.Read();
      if (!packet) throw Error("the client sent no ({}, {})", kBuilding, command);
      if (packet->type != kBuilding || packet->command != command) continue;
      Message message;
      message.ParseFromArray(packet->body.data(), static_cast<int>(packet->body.size()));
      return message;
    }
  }

  TestGateway gateway_;
};

TEST_F(BasesRoad, APlacementGoesOutAndTheServersAnswerComesBackIntoTheBase) {
  Manager().UpdateTerritory("me", true, {100, 0, 100}, 1, false);
  Manager().PlacePieceByLocalPlayer(Manager().GetPieceTemplateByDataID(kWall), {104, 1, 97}, kZero, kOne,
                                    nullptr, 42, 0);
  const auto request = Await<ProtoBuilding::TCM_ADD_PIECE>(ProtoBuilding::CM_ADD_PIECE);
  EXPECT_EQ(request.piece_info().pieceid(), 1u);
  EXPECT_EQ(request.piece_info().dataid(), static_cast<uint32_t>(kWall));
  // The request holds the position relative to the territory's origin: (104, 1, 97) less (100, 0,
  // 100) is (4, 1, -3).
  EXPECT_EQ(Vector3(request.piece_info().pos_x(), request.piece_info().pos_y(), request.piece_info().pos_z()),
            Vector3(4, 1, -3));
  EXPECT_EQ(request.item_id(), 42u);

  ProtoBuilding::TSM_INIT_PIECE_INFO appear;
  ProtoBuilding::PIECE_INFO_FORM_SVR& base = *appear.add_piece_info_from_svr();
  base.set_role_id("other");
  base.set_object_id(7);
  base.mutable_home_info()->mutable_territory_info()->set_territory_x(50);
  ProtoBuilding::PIECE_INFO& piece = *base.add_piece_info();
  piece.set_pieceid(3);
  piece.set_dataid(kFloor);
  piece.set_pos_z(2);
  Answer(ProtoBuilding::SM_INIT_PIECE_INFO, appear);
  const PieceBehaviour* shown = Manager().GetPiece("other", 3);
  ASSERT_NE(shown, nullptr);
  // The way back adds the origin from the message: territory x 50 plus the piece's z 2, with unset
  // fields reading as 0, gives (50, 0, 2).
  EXPECT_EQ(shown->Object().Position(), Vector3(50, 0, 2));
  EXPECT_EQ(shown->OwnerObjectID, 7u);

  ProtoBuilding::TSM_PIECE_HP hit;
  hit.set_role_id("other");
  hit.set_piece_id(3);
  hit.set_cur_hp(5);
  Answer(ProtoBuilding::SM_PIECE_HP, hit);
  EXPECT_EQ(shown->PieceCurrentHp, 5u);

  ProtoBuilding::TSM_DEL_ALL_PIECE gone;
  gone.set_role_id("other");
  Answer(ProtoBuilding::SM_DEL_ALL_PIECE, gone);
  EXPECT_EQ(Manager().GetPiece("other", 3), nullptr);
}

}  // namespace
}  // namespace qx
