#include <httplib.h>

#include "engine/base/json.h"
#include "engine/base/text.h"
#include "net/connect_info.h"
#include "net/net_subsystem.h"
#include "protocol/world/map_logic.host.h"
#include "tests/support/engine_test.h"
#include "tests/support/process.h"

namespace qx {
namespace {

using namespace ProtoMapLogic;

// A player who speaks to the server packet by packet, and sees what the client would keep from its scripts.
class Bot : public IReceivedByteMessageEventReceiver {
 public:
  explicit Bot(int port) {
    net.AddByteMessageReceiver(*this);
    ConnectInfoCollection endpoints;
    endpoints.Add("127.0.0.1", port, 8);
    net.Connect(endpoints);
  }
  void OnReceivedByteMessage(const ReceivedMessageInfo& info) override {
    inbox[{info.CmdTypeId, info.CmdId}].emplace_back(AsText(info.Datas));
  }
  // Every request of the way in has a text as its first field.
  void SendText(int type, int command, const std::string& text) {
    net.SendBytes(type, command, AsBytes(fmt::format("\x0a{:c}{}", text.size(), text)));
  }

  NetSubsystem net;
  std::map<std::pair<int, int>, std::deque<std::string>> inbox;
};

class Server : public EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.WaitFor("\n")) << server_.LogText();
    web_.emplace(std::string(Split(server_.Output(), ' ').at(3)).insert(0, "http://"));
    launcher_reply_ = Json::Parse(web_->Get("/launcher")->body);
    port_ = launcher_reply_["Servers"].Items().at(0)["Port"].AsInt();
  }

  static std::string Await(Bot& bot, int type, int command) {
    auto& bodies = bot.inbox[{type, command}];
    if (!StepUntil([&] { return bot.net.Update(), !bodies.empty(); }))
      throw Error("no ({}, {})", type, command);
    const std::string body = bodies.front();
    bodies.pop_front();
    return body;
  }
  template <class Message>
  static Message Await(Bot& bot, int command) {
    Message message;
    EXPECT_TRUE(message.ParseFromString(Await(bot, 101, command)));
    return message;
  }

  // Gives the player's object id.
  static uint64_t Enter(Bot& bot, const std::string& name, const std::string& role_id) {
    Await(bot, 10, 1);
    bot.SendText(10, 1, name);
    bot.SendText(11, 2, name);
    bot.SendText(11, 1, role_id);
    bot.net.SendMessage(11, 3);
    bot.net.SendMessage(101, CM_READY);
    Await(bot, 101, SM_ROLE_READY);
    return Await<TsmReady>(bot, SM_READY).object_id();
  }

  Process server_{"qxserver", {"--port", "0", "--game-port", "0"}};
  std::optional<httplib::Client> web_;
  Json launcher_reply_;
  int port_ = 0;
};

TEST_F(Server, TheLauncherPointsAtThePublishedTreeAndNothingElseIsServed) {
  EXPECT_EQ(launcher_reply_["Param"]["svr_use_version"].AsString(), "1.0.0");
  for (const char* key : {"cdn_pr_url", "cdn_gr_url"}) {
    const std::string url = launcher_reply_["Param"][key].AsString();
    EXPECT_THAT(web_->Get(url.substr(url.find("/cdn")))->body, HasSubstr("1.0.0."));
  }
  EXPECT_EQ(web_->Get("/cdn/../publisher.key")->status, 404);
}

TEST_F(Server, RelaysOnlyAPlayersOwnSyncAndAdjustsHisClock) {
  Bot ada(port_), bob(port_);
  const uint64_t ada_id = Enter(ada, "ada", "role-1"), bob_id = Enter(bob, "bob", "role-2");
  for (const uint64_t id : {bob_id, ada_id}) {
    TsmUnitSync sync;
    sync.mutable_data()->set_object_id(id);
    sync.mutable_data()->set_timestamp(1234);
    sync.mutable_data()->mutable_movedata()->set_m_icellxz(0x00007A12);
    sync.mutable_data()->mutable_movedata()->set_m_iscenexz_cellheight(0x01000064);
    ada.net.SendMessage(101, CM_UNIT_SYNC, sync);
  }
  EXPECT_EQ(Await<TsmUnitSync>(bob, SM_UNIT_SYNC).data().object_id(), ada_id);
  EXPECT_EQ(Await<TsmTimeAdjust>(ada, SM_TIME_ADJUST).clientstamp(), 1234);
  EXPECT_THAT((ada.inbox[{101, SM_UNIT_SYNC}]), IsEmpty());

  // A body that does not parse costs only its sender the connection.
  ada.net.SendBytes(101, CM_UNIT_SYNC, FromHex("ffff"));
  const Position last = Await<TsmDisappearPlayer>(bob, SM_DISAPPEAR_PLAYER).pos();
  EXPECT_THAT(Vector3(last.x(), last.y(), last.z()), IsNear(Vector3(1250, 10, 625)));

  const Position goal = Await<TsmTargetmove>(bob, SM_TARGETMOVE).object_movedata().target_pos();
  EXPECT_THAT(Vector2(goal.x(), goal.z()), IsNear(Vector2(3100, 4400), 35));
}

}  // namespace
}  // namespace qx
