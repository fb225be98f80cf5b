/*
 * Tests the server from outside, over HTTP for the launcher and over the game port for everything
 * else. The fixture starts a fresh server for each test and takes the game port from the
 * launcher's own reply, as a client would. Most tests then log Bots in and look at the messages in
 * their inboxes; one speaks the packet format over a bare socket, to control what is sent before
 * the ciphers are set. Several rest on order: a later message that has arrived shows that an
 * earlier one was dealt with.
 */
#include <arpa/inet.h>
#include <httplib.h>

#include "engine/base/json.h"
#include "net/transport/gateway.h"
#include "protocol/account/asset_gm.host.h"
#include "protocol/account/ping_pong.host.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/data/game_asset_instances.h"
#include "sample/generator/island.h"
#include "tests/end_to_end/bot.h"
#include "tests/end_to_end/sample_game.h"
#include "world/streaming/world_assets.h"

namespace qx {
namespace {

using namespace ProtoMapLogic;
using ::testing::ElementsAre;

class Server : public BotTest {
 protected:
  void SetUp() override {
    // Made here because its address is known only once server_ has been constructed.
    web_.emplace("http://" + server_.Launcher());
    launcher_reply_ = Json::Parse(web_->Get("/launcher")->body);
    port_ = launcher_reply_["Servers"].Items().at(0)["Port"].AsInt();
  }

  SampleServer server_;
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
  // The sync in Bob's name goes first. If the server relayed it, it would be the first that Bob
  // hears, and the check on the id below would fail.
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
  // Her time adjustment has arrived, so the server has dealt with a sync of hers, and it has not
  // echoed it to her.
  EXPECT_THAT((ada.inbox[{101, SM_UNIT_SYNC}]), IsEmpty());

  // A body that does not parse costs only its sender the connection.
  ada.net.SendBytes(101, CM_UNIT_SYNC, FromHex("ffff"));
  // Bob is told of her leaving at the place from her relayed sync, not at the spawn point, so the
  // server does keep the position that it passes on.
  const Position last = Await<TsmDisappearPlayer>(bob, SM_DISAPPEAR_PLAYER).pos();
  EXPECT_THAT(Vector3(last.x(), last.y(), last.z()), IsNear(Vector3(1250, 10, 625)));

  const Position goal = Await<TsmTargetmove>(bob, SM_TARGETMOVE).object_movedata().target_pos();
  EXPECT_THAT(Vector2(goal.x(), goal.z()), IsNear(Vector2(3100, 4400), 35));
}

// A client far from the gateway talks before the keys reach it: in plaintext, and ahead of its reply to them,
// the first packet that it enciphers.
TEST_F(Server, HearsWhatAClientSaidBeforeTheKeysReachedIt) {
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{AF_INET, htons(static_cast<uint16_t>(port_)), {htonl(INADDR_LOOPBACK)}};
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // After 30 seconds of silence recv returns an error, which ends the loop below, so a server that
  // says nothing fails the test and does not hang it.
  const timeval patience{30};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  RC4 send_cipher;
  // Shares one send cipher with the reply to the keys. RC4 is a running stream, so packets must be
  // enciphered in the order in which they are sent, each exactly once.
  const auto ping = [&](float tick) {
    ProtoPingPong::TcmPing ping;
    ping.set_clt_tick(tick);
    Bytes packet(kPacketHeadLength + ping.ByteSizeLong());
    send_cipher.Works(WritePacket(packet, 9, 1, AsBytes(ping.SerializeAsString())));
    send(client, packet.data(), packet.size(), MSG_NOSIGNAL);
  };
  ping(1);

  PacketReader reader;
  std::vector<std::string> heard;
  // The ciphers are set inside the handler, between this packet and the next, since bytes after it
  // may already be enciphered. The reply is enciphered with the new key and sent before the second
  // ping. Other gate messages are left out of the list, and anything else is noted by its type and
  // command.
  const auto take = [&](const TPACK_HEAD& head, ByteView body) {
    if (head.btCmdType == CMD_TYPE_GATE && head.btCommand == SM_GATE_INIT_CRYPTO) {
      const auto keys = NetGatePack::DeserializeGate<TSM_GATE_INIT_CRYPTO>(body).value();
      reader.cipher.Init(keys.unDecode);
      send_cipher.Init(keys.unEncode);
      auto reply = NetGatePack::SerializeGate(CM_GATE_INIT_CRYPTO_RESULT,
                                              TCM_GATE_INIT_CRYPTO_RESULT{keys.unDecode, keys.unEncode, 0});
      send_cipher.Works(reply);
      send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      return ping(2);
    }
    ProtoPingPong::TsmPong pong;
    if (head.btCmdType == 9 && pong.ParseFromArray(body.data(), static_cast<int>(body.size())))
      heard.push_back(fmt::format("pong {}", pong.clt_tick()));
    else if (head.btCmdType != CMD_TYPE_GATE)
      heard.push_back(fmt::format("({}, {})", head.btCmdType, head.btCommand));
  };
  std::array<uint8_t, 4096> chunk;
  // Ends at three messages, when the server closes (0), or on a timeout or error (-1). TCP keeps
  // no packet borders, so the bytes go through the reader and not straight to the handler.
  for (ssize_t count; heard.size() < 3 && (count = recv(client, chunk.data(), chunk.size(), 0)) > 0;)
    reader.Feed(ByteView(chunk).first(count), take);
  close(client);
  // "pong 1" answers the ping sent in plaintext, and "pong 2" shows that both directions still
  // agree after the switch of keys.
  EXPECT_THAT(heard, ElementsAre("pong 1", "(10, 1)", "pong 2"));
}

// Newcomers at one spot would stand inside each other.
TEST_F(Server, PlayersWhoArriveTogetherStandApart) {
  Bot ada(port_), bob(port_), cy(port_);
  Enter(ada, "ada", "role-1");
  Enter(bob, "bob", "role-2");
  Enter(cy, "cy", "role-3");
  std::map<std::string, Vector2> places;
  // Bob hears of ada and cy, and cy of ada and bob: four messages about three roles, with ada's
  // two falling on one entry.
  for (Bot* bot : {&bob, &bob, &cy, &cy}) {
    const TsmAppearPlayer appeared = Await<TsmAppearPlayer>(*bot, SM_APPEAR_PLAYER);
    places[appeared.role_id()] = {appeared.pos().x(), appeared.pos().z()};
  }
  ASSERT_EQ(places.size(), 3);
  // The first to arrive gets the spawn point itself; only those after her are moved aside.
  EXPECT_THAT(places["role-1"], IsNear(Vector2(3100.5f, 4400.25f)));
  for (const auto& [one, here] : places) {
    for (const auto& [other, there] : places) {
      if (one == other) continue;
      EXPECT_GE(Distance(here, there), 1.9f) << one << " and " << other;
    }
  }
}

TEST_F(Server, AnnouncesThePineBesideTheSpawnUnderTheKeyThatItsTileGivesIt) {
  Bot ada(port_);
  Enter(ada, "ada", "role-1");
  uint64_t key = 0;
  // Entering has already filled the inbox. World units without a client id are passed over, and a
  // key still 0 after the loop means that none was announced with one.
  for (const std::string& body : ada.inbox[{101, SM_APPEAR_WORLDUNIT}]) {
    TsmAppearWorldunit message;
    ASSERT_TRUE(message.ParseFromString(body));
    if (message.world_unit().has_client_unit_id()) key = message.world_unit().client_unit_id();
  }
  ASSERT_NE(key, 0u);

  Ref<GameAssetInstances> tile;
  LoadWorldAsset<GameAssetInstances>(TileFile::BasePath("Island", 2, 3) + TileFile::kGrass,
                                     [&](Ref<GameAssetInstances> loaded) { tile = loaded; });
  ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(tile); }));
  // Instance positions count from the tile's corner, so tile (2, 3) adds two tile sizes to x and
  // three to z before they compare with the world's.
  const Vector3 corner(2 * island::kTileSize, 0, 3 * island::kTileSize);
  int matches = 0;
  for (uint16_t index = 1; index < tile->Xs.size(); ++index) {
    const Vector3 at = corner + tile->InstanceAt(index)->position;
    if (Distance(XZ(at), island::kLoggingPine) > 0.2f) continue;
    ++matches;
    EXPECT_EQ(AssetInstanceBatcher::EncodePosition(at.x, at.z), static_cast<int64_t>(key));
  }
  // Without this count the test would pass when no instance stood near the pine, as the comparison
  // in the loop would never run.
  EXPECT_EQ(matches, 1);
}

// The world's own monsters wander about their homes. One that the game master puts somewhere stands there, so
// that whatever he tries on it finds it where he put it, however long he takes.
TEST_F(Server, AMonsterThatTheGameMasterPutsStandsWhereItWasPut) {
  constexpr int kGm = 52;
  Bot ada(port_);
  Enter(ada, "ada", "role-1");
  // Drops the units announced on entry, so the next SM_APPEAR_WORLDUNIT is the one that the
  // command makes.
  ada.inbox.clear();
  const auto command = [&](const std::string& text) {
    ProtoAssetGm::TcmGm message;
    message.set_data(text);
    ada.net.SendMessage(kGm, ProtoAssetGm::CM_GM, message);
    return Await(ada, kGm, ProtoAssetGm::SM_TEXT);
  };
  EXPECT_THAT(command("create_unit 1001 3110 12 4410"), HasSubstr("Created a unit"));
  const uint64_t made = Await<TsmAppearWorldunit>(ada, SM_APPEAR_WORLDUNIT).world_unit().unit_id();

  // A wanderer would have walked in the tick that comes first; once another has walked and the next command
  // is answered, that tick is over.
  const uint64_t walker = Await<TsmTargetmove>(ada, SM_TARGETMOVE).object_id();
  EXPECT_NE(walker, made);
  command("who");
  // Checks the moves still waiting in the inbox, as Await above looked at one only.
  for (const std::string& body : ada.inbox[{101, SM_TARGETMOVE}]) {
    TsmTargetmove walk;
    ASSERT_TRUE(walk.ParseFromString(body));
    EXPECT_NE(walk.object_id(), made);
  }
}

}  // namespace
}  // namespace qx
