#pragma once

#include "engine/base/text.h"
#include "net/connect_info.h"
#include "net/net_subsystem.h"
#include "protocol/world/map_logic.host.h"
#include "tests/support/engine_test.h"

namespace qx {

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

// For tests in which bots take part.
class BotTest : public EngineTest {
 protected:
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
    bot.net.SendMessage(101, ProtoMapLogic::CM_READY);
    Await(bot, 101, ProtoMapLogic::SM_ROLE_READY);
    return Await<ProtoMapLogic::TsmReady>(bot, ProtoMapLogic::SM_READY).object_id();
  }
};

}  // namespace qx
