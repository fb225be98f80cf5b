/*
 * Plays the server's side of the fog protocol and checks what the client asks for, reports and
 * draws. The fixture starts the game, opens its connection from Lua and lets the test's gateway
 * accept it. A test then moves a view window or the camera, reads the client's packets with Await
 * and replies with Answer, which returns only when the client has handled the reply. Tiles are
 * 1250 units wide and hold 8 by 8 blocks, each with one bit in the tile's 64-bit mask.
 */
#include "core/game_manager.h"
#include "engine/device/device.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene_object.h"
#include "map/fog_proto_manager.h"
#include "protocol/world/fog.host.h"
#include "render/view/camera_helper.h"
#include "render/view/fow_manager.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "tests/net/test_gateway.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using namespace ProtoFog;

constexpr int kFog = 67;
constexpr float kBlock = FOWTerrainInfo::BLOCK_SIZE;

// The game with the sample's scripts and their fog of war, connected to a server that the test plays.
class FogRequests : public EngineTest {
 protected:
  FogRequests() {
    SyncCatalog::s_Initialized = true;
    Device::Set("reachability", "none");
    LuaKernel::InitKernel();
    GameManager::StartGameManager();
    SceneObject::Create("Renderer").AddComponent<FOWManager>();
    Run(fmt::format("Connection = require('Network.Connection') Connection.Open('127.0.0.1', {})",
                    gateway_.port));
    // The client must have opened the connection before it can be accepted, and the pong handler
    // below must be set before the first CatchUp, which waits for it.
    gateway_.AcceptAndSetUp();
    Run("Connection.On('PING_PONG.SM_PONG', function() caught_up = true end)");
    Run("require('Map.Fog').Watch(require('Network.Session'), nil)");
    CatchUp();
  }

  static void Run(const std::string& code) { LuaKernel::GetMainState()->Run(code); }
  // Frame (9, 1) fires the pong handler set in the constructor. Frames arrive in the order
  // written, so once the flag is set, whatever was written earlier has arrived too. Clearing the
  // flag first keeps an older pong from ending the wait.
  void CatchUp() {
    Run("caught_up = false");
    gateway_.Write(gateway_.Frame(9, 1));
    EXPECT_TRUE(StepUntil([] { return LuaKernel::GetMainState()->Run("return caught_up").As<bool>(); }, 0));
  }
  void Answer(int command, const google::protobuf::MessageLite& message) {
    // The partial form skips protobuf's check for required fields, so a message may leave some
    // unset.
    gateway_.Write(gateway_.Frame(kFog, command, AsBytes(message.SerializePartialAsString())));
    CatchUp();
  }
  template <class Message>
  Message Await(int command) {
    // Packets of other kinds are dropped on the way, so messages must be awaited in the order in
    // which the client sends them.
    for (;;) {
      const auto packet = gateway_.Read();
      if (!packet) throw Error("the client sent no ({}, {})", kFog, command);
      if (packet->type != kFog || packet->command != command) continue;
      Message message;
      message.ParseFromArray(packet->body.data(), static_cast<int>(packet->body.size()));
      return message;
    }
  }

  TestGateway gateway_;
};

TEST_F(FogRequests, AHiddenBlockIsReportedUntilTheServersMaskRevealsIt) {
  // The player's tile, and the one whose edge lies half a tile to the east.
  FogProtoManager::CheckMapsInView({625, 0, 625}, {1250, 0, 1250});
  const TcmFogRequest request = Await<TcmFogRequest>(CM_FOG_REQUEST);
  ASSERT_EQ(request.request_size(), 2);
  EXPECT_EQ(std::pair(request.request(0).x(), request.request(0).z()), std::pair(0u, 0u));
  EXPECT_EQ(std::pair(request.request(1).x(), request.request(1).z()), std::pair(1u, 0u));

  TsmFogResponse response;
  for (const uint32_t x : {0u, 1u}) {
    TfogResponseInfo& tile = *response.add_response();
    tile.set_x(x);
    tile.set_z(0);
    // Bit 0 opens block (0, 0) of the first tile. The second tile is answered too, but wholly
    // hidden.
    tile.set_value(x == 0 ? 1 : 0);
  }
  Answer(SM_FOG_RESPONSE, response);
  EXPECT_TRUE(FOWManager::StartFOW);

  // Block (2, 3) of tile (1, 0), as far as the client knows still hidden.
  const Vector3 inside{1250 + 2.5f * kBlock, 0, 3.5f * kBlock};
  CameraHelper::CameraPosition = inside;
  // The report is repeated at each step for as long as the block stays hidden. Its index counts
  // along x first: 3 * 8 + 2 = 26.
  for (int report = 0; report < 3; ++report) {
    Step();
    const TcmFogUpdate update = Await<TcmFogUpdate>(CM_FOG_UPDATE);
    EXPECT_EQ(update.x(), 1u);
    EXPECT_EQ(update.z(), 0u);
    EXPECT_EQ(update.index(), 26u);
  }

  TsmFogUpdate revealed;
  revealed.mutable_fog_update()->set_x(1);
  revealed.mutable_fog_update()->set_z(0);
  revealed.mutable_fog_update()->set_value(uint64_t{1} << 26);
  Answer(SM_FOG_UPDATE, revealed);
  EXPECT_TRUE(FOWManager::IsFOWVisible(inside));

  // The map over tile (1, 0) now shows that block, and asks for no tile twice.
  FOWManager::UpdateFOWParams({1875, 0, 625}, {1250, 0, 1250}, 1);
  FogProtoManager::CheckMapsInView({1875, 0, 625}, {1250, 0, 1250});
  const Image fog = FOWManager::UpdateFOWTexture().As<RenderTexture>()->Read();
  // 80 is 2.5 * 32 and 112 is 3.5 * 32, so at 32 pixels a block this is the middle of block (2,
  // 3). The next point falls in block (6, 1), which is still hidden.
  EXPECT_GT(fog.At(80, 112).r, 150);
  EXPECT_LT(fog.At(200, 40).r, 10);
  // x = 3000 lies in tile 2, which runs from 2500 to 3750. Tile 1 was asked for at the start and
  // must not appear again.
  FogProtoManager::CheckMapsInView({3000, 0, 625}, {1250, 0, 1250});
  const TcmFogRequest next = Await<TcmFogRequest>(CM_FOG_REQUEST);
  ASSERT_EQ(next.request_size(), 1);
  EXPECT_EQ(next.request(0).x(), 2u);
}

TEST_F(FogRequests, EachTileIsAskedForOnceUntilTheNextStart) {
  const auto keys = [] {
    return std::vector(FogProtoManager::AlreadyRequestMapID.begin(),
                       FogProtoManager::AlreadyRequestMapID.end());
  };
  FogProtoManager::CheckMapsInView({625, 0, 625}, {1250, 0, 1250});
  // Tile (0, 0) gives (0 * 1024 + 0 + 1) * 100 = 100 and tile (1, 0) gives (1024 + 0 + 1) * 100 =
  // 102500.
  EXPECT_THAT(keys(), ElementsAre(100, 102500));
  EXPECT_EQ(FogProtoManager::KeyOf(3, 7), (3 * 1024 + 7 + 1) * 100);
  FogProtoManager::SendFowRequestInit(nullptr);
  EXPECT_THAT(keys(), IsEmpty());
}

TEST_F(FogRequests, ScriptsAskForTheFogOfAWindowOfTheirOwn) {
  Run("FogProtoManager.CheckMapsInView(Vector3.New(625, 0, 625), Vector3Int.New(1250, 0, 1250))");
  const TcmFogRequest request = Await<TcmFogRequest>(CM_FOG_REQUEST);
  EXPECT_EQ(request.request_size(), 2);
  // Plain tables with x, y and z must work as well as the vector types.
  Run("FogProtoManager.CheckMapsInView({x = 3000, y = 0, z = 625}, {x = 1250, y = 0, z = 1250})");
  const TcmFogRequest next = Await<TcmFogRequest>(CM_FOG_REQUEST);
  ASSERT_EQ(next.request_size(), 1);
  EXPECT_EQ(next.request(0).x(), 2u);
  Run("FOWManager.UpdateFOWParams(Vector3.New(1875, 0, 625), Vector3Int.New(2500, 0, 2500), 1)");
  EXPECT_EQ(FOWManager::Manager->FOWGridSize.x, 2500);
}

}  // namespace
}  // namespace qx
