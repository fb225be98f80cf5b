#include <future>
#include <numeric>

#include "animation/anim_interfaces.h"
#include "avatar/model_info.h"
#include "core/game_manager.h"
#include "engine/device/device.h"
#include "net/message_processor.h"
#include "net/net_subsystem.h"
#include "protocol/account/ping_pong.host.h"
#include "protocol/field_key.h"
#include "protocol/world/fog.script.h"
#include "protocol/world/map_logic.host.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "tests/net/test_gateway.h"
#include "tests/support/engine_test.h"
#include "units/sync/frame_clock.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

using namespace ProtoMapLogic;

// The running game with the sample's scripts, connected to a server that the test plays.
class Dispatch : public EngineTest {
 protected:
  Dispatch() {
    SyncCatalog::s_Initialized = true;
    Device::Set("reachability", "none");
    LuaKernel::InitKernel();
    GameManager::StartGameManager();
    Run(fmt::format("Connection = require('Network.Connection') Connection.Open('127.0.0.1', {})",
                    gateway_.port));
    gateway_.AcceptAndSetUp();
    Run("Connection.On('PING_PONG.SM_PONG', function() caught_up = true end)");
    CatchUp();
  }

  static lua::Value Run(const std::string& code) { return LuaKernel::GetMainState()->Run(code); }
  void CatchUp() {
    Run("caught_up = false");
    gateway_.Write(gateway_.Frame(9, 1));
    EXPECT_TRUE(StepUntil([] { return Run("return caught_up").As<bool>(); }, 0));
  }
  void Receive(int command, const HostMessage& message) {
    gateway_.Write(gateway_.Frame(101, command, AsBytes(message.SerializePartialAsString())));
    CatchUp();
  }
  static UnitBase& CreateUnit(uint64_t id) {
    const CreateUnitModelInfoCollection no_models;
    return *UnitManager::Instance().CreateUnit(std::to_string(id), id, UnitTypeDefine::WorldUnit, kZero,
                                               kZero, 0, &no_models);
  }

  TestGateway gateway_;
};

TEST_F(Dispatch, ScriptsSeeAClientDecodedCommandOnlyWhenItsBodyIsEmpty) {
  Run("seen = 0 Connection.On('MAP_LOGIC.SM_TIME_ADJUST', function() seen = seen + 1 end)");
  const int64_t before = EventSyncFrameCounter::Instance().GetSelfServerTime();
  TsmTimeAdjust adjust;
  Receive(SM_TIME_ADJUST, adjust);
  adjust.set_serverstamp(1'000'000);
  adjust.set_clientstamp(1'600'000);
  Receive(SM_TIME_ADJUST, adjust);
  EXPECT_EQ(Run("return seen").As<int>(), 1);
  EXPECT_NEAR(EventSyncFrameCounter::Instance().GetSelfServerTime(), before - 600'000, 60'000);
}

TEST_F(Dispatch, ScriptsEncodeWhatTheClientFills) {
  const auto update = std::make_shared<Network::Info::PROTO_FOG::TCM_FOG_UPDATE>();
  update->_x = 2;
  update->_index = 63;
  GameManager::GetSubsystem<NetSubsystem>()->SendMessageToLua(67, 2, AnyRef::To(update));
  EXPECT_EQ(gateway_.Read(), (TestGateway::Packet{67, 2, FromHex("08021000183f")}));
}

TEST_F(Dispatch, ScriptsIndexAListOfEndpoints) {
  EXPECT_EQ(Run(R"(local list = ConnectInfoCollection.New()
    list:Add("127.0.0.1", 1, 8)
    list[0], list[1] = ConnectInfo.New("127.0.0.1", 2, 8), ConnectInfo.New("127.0.0.1", 3, 8)
    return list[0].Port .. " " .. tostring(list[1]))")
                .As<std::string>(),
            "2 nil");
}

TEST_F(Dispatch, AMoveWithoutBothPositionsIsDropped) {
  CreateUnit(7).InitStateMap();
  TsmTargetmove move;
  move.set_object_id(7);
  Receive(SM_TARGETMOVE, move);
  move.mutable_object_movedata()->mutable_target_pos()->set_x(5);
  Receive(SM_TARGETMOVE, move);
  EXPECT_EQ(MessageProcessor::s_iDebugCount, 0);
  move.mutable_object_movedata()->mutable_terminal_pos();
  Receive(SM_TARGETMOVE, move);
  EXPECT_EQ(MessageProcessor::s_iDebugCount, 1);
}

TEST_F(Dispatch, AStateChangeSetsAnAnimatorParameterUnlessItHasNoName) {
  struct Recorder : Tracked, IAnimParamModifier {
    void SetAnimParam(std::string_view name, int value) override {
      calls += fmt::format("int {}={};", name, value);
    }
    void SetAnimParam(std::string_view name, float value) override {
      calls += fmt::format("float {}={};", name, value);
    }
    void SetAnimParam(std::string_view name, bool value) override {
      calls += fmt::format("bool {}={};", name, value);
    }
    void SetAnimParam(int32_t, int) override {}
    void SetAnimParam(int32_t, float) override {}
    void SetAnimParam(int32_t, bool) override {}
    void SetLayerWeight(AnimUtil::AnimLayer, float) override {}
    float GetLayerWeight(AnimUtil::AnimLayer) override { return 0; }
    float GetAnimParamValue(int32_t) override { return 0; }
    std::string calls;
  } recorder;
  UnitVisualBase* visual = CreateUnit(7).GetUnitVisual();
  ASSERT_TRUE(visual);
  visual->SetAnimParamModifier(&recorder);

  TsmChangeclientstate change;
  change.set_object_id(7);
  change.set_value(-1500);
  Receive(SM_CHANGECLIENTSTATE, change);
  change.set_name("Mood");
  for (const int type : {0, 1, 2, 3}) {
    change.set_value_type(type);
    Receive(SM_CHANGECLIENTSTATE, change);
  }
  EXPECT_EQ(recorder.calls, "int Mood=-1;bool Mood=true;float Mood=-1.5;");

  // The same from the scripts.
  const auto key = [](const char* name) { return static_cast<int32_t>(FieldKey(name)); };
  Run(fmt::format(R"(local change = Network.Info.PROTO_MAP_LOGIC.TSM_CHANGECLIENTSTATE.New()
                     change:SetValue({}, 7)
                     change:SetValue({}, 2000)
                     LuaNetworkInterface.OnReceived(101, 4, change)
                     change:SetValue({}, "Calm")
                     LuaNetworkInterface.OnReceived(101, 4, change))",
                  key("_object_id"), key("_value"), key("_name")));
  EXPECT_EQ(recorder.calls, "int Mood=-1;bool Mood=true;float Mood=-1.5;int Calm=2;");
}

// A gateway far away may set up the cipher well after the connection stands, or never, while the scripts talk
// from the moment it stands: twice on the connected status, and then once a frame, as the fog's reports do.
TEST_F(Dispatch, TheGatewayHearsAllThatTheScriptsSaidBeforeItsSetUp) {
  constexpr int kPings = 60;
  Run(fmt::format(R"(Connection.On("Connected", function()
      local pinged, stop = 0, nil
      local function Ping()
        pinged = pinged + 1
        Connection.Send("PING_PONG.CM_PING", {{clt_tick = pinged}})
        if pinged == {} then stop() end
      end
      Ping() Ping()
      stop = require("Common.LuaFrameUpdater").tick:Connect(Ping)
    end))",
                  kPings));
  const struct {
    const char* gateway;
    int set_up_after;  // Pings heard. Never, if negative.
  } cases[] = {{"never sets up", -1}, {"sets up at once", 0}, {"sets up late", 12}};
  for (const auto& [gateway, set_up_after] : cases) {
    SCOPED_TRACE(gateway);
    Run(fmt::format("Connection.Open('127.0.0.1', {})", gateway_.port));
    gateway_.Accept();
    struct Heard {
      std::vector<float> pings;
      int replies = 0;  // To the set-up.
    };
    auto heard = std::async(std::launch::async, [&, set_up_after = set_up_after] {
      Heard heard;
      bool set_up = false;
      while (std::ssize(heard.pings) < kPings) {
        if (!set_up && std::ssize(heard.pings) == set_up_after) {
          gateway_.Write(gateway_.SetUpPacket());
          set_up = true;
        }
        const std::optional<TestGateway::Packet> packet = gateway_.Read();
        if (!packet) break;
        ProtoPingPong::TcmPing ping;
        if (packet->type == CMD_TYPE_GATE)
          heard.replies += packet->command == CM_GATE_INIT_CRYPTO_RESULT;
        else if (packet->type == 9 && packet->command == 1 &&
                 ping.ParseFromArray(packet->body.data(), static_cast<int>(packet->body.size())))
          heard.pings.push_back(ping.clt_tick());
        else
          heard.pings.push_back(-1);
      }
      return heard;
    });
    ASSERT_TRUE(
        StepUntil([&] { return heard.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    std::vector<float> expected(kPings);
    std::iota(expected.begin(), expected.end(), 1.0f);
    const Heard result = heard.get();
    EXPECT_EQ(result.pings, expected);
    EXPECT_EQ(result.replies, set_up_after < 0 ? 0 : 1);
  }
}

TEST_F(Dispatch, APacketOfTheScriptsThatCannotGoOutIsLogged) {
  Run("Connection.Send('PING_PONG.CM_PING', {clt_tick = 1})");
  EXPECT_FALSE(WasLogged("not sent"));
  Run("Connection.Close() Connection.Send('PING_PONG.CM_PING', {clt_tick = 2})");
  EXPECT_TRUE(WasLogged("The packet (9, 1) was not sent"));
}

}  // namespace
}  // namespace qx
