#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "engine/base/text.h"
#include "engine/math/random.h"
#include "net/connect_info.h"
#include "net/host_message_serializer.h"
#include "net/message_processor.h"
#include "net/net_subsystem.h"
#include "net/transport/custom_socket.h"
#include "net/transport/net_session.h"
#include "protocol/world/map_logic.host.h"
#include "tests/net/test_gateway.h"

namespace qx {
namespace {

using ::testing::ElementsAre;
using Packet = TestGateway::Packet;

TEST(Cipher, SchedulesItsKeyTwice) {
  // Keystreams from a separate implementation, which also gives the textbook vectors of plain RC4.
  const std::pair<uint32_t, const char*> cases[] = {{0x04030201, "7ca705e0f5667bbf7d9d7e6c"},
                                                    {0, "ce24a8749ec2d84cdb666344"},
                                                    {0xDEADBEEF, "48dc72d26d45352ea7b3e04b"}};
  for (const auto& [key, keystream] : cases) {
    RC4 cipher;
    cipher.Init(key);
    Bytes bytes(12);
    cipher.Works(std::span(bytes).first(1));
    cipher.Works(std::span(bytes).subspan(1));
    EXPECT_EQ(ToHex(bytes), keystream);
  }
}

TEST(Endpoints, AreKeyedByAddressAndPort) {
  EXPECT_EQ(SocketHelper::GetKey("1.0.0.0", 0), 65'536);
  EXPECT_EQ(SocketHelper::GetKey("1.0.0.0", 48), 1);
  EXPECT_THROW(SocketHelper::GetKey("localhost", 1), Error);
}

TEST(Encoding, EachThreadWritesIntoItsOwnPacket) {
  std::atomic<int> ready = 0;
  const auto encode = [&](uint64_t id) {
    ProtoMapLogic::TsmUnitSync sync;
    sync.mutable_data()->set_object_id(id);
    const Bytes expected = ToBytes(AsText(HostMessageSerializer::Serialize(101, 5, sync)));
    for (++ready; ready < 2;) std::this_thread::yield();
    int damaged = 0;
    for (int i = 0; i < 20'000; ++i)
      damaged += !std::ranges::equal(HostMessageSerializer::Serialize(101, 5, sync), expected);
    return damaged;
  };
  auto other = std::async(std::launch::async, encode, 2);
  EXPECT_EQ(encode(1), 0);
  EXPECT_EQ(other.get(), 0);
}

// It needs no frames, so that it also runs on its own under a sanitizer.
class Session : public ::testing::Test, public IReceivedByteMessageEventReceiver {
 protected:
  Session() {
    HostMessageSerializer::RegistDeserialize<ProtoMapLogic::TsmUnitSync>(101, 5);
    net_.AddByteMessageReceiver(*this);
  }

  void OnReceivedByteMessage(const ReceivedMessageInfo& info) override {
    if (info.CmdTypeId != -1) return on_packet_({info.CmdTypeId, info.CmdId, info.Datas});
    statuses_.push_back(info.CmdId);
    status_text_ = AsText(info.Datas);
  }

  bool UpdateUntil(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (net_.Update(), !condition()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::yield();
    }
    return true;
  }
  void AwaitStatuses(size_t count) {
    ASSERT_TRUE(UpdateUntil([&] { return statuses_.size() >= count; }));
  }

  void Connect(int port, uint32_t proto_type = kNativeReliableUdp) {
    ConnectInfoCollection endpoints;
    endpoints.Add("127.0.0.1", port, proto_type);
    net_.Connect(endpoints);
  }
  void ConnectToGateway() {
    const size_t before = statuses_.size();
    Connect(gateway_.port);
    gateway_.Accept();
    AwaitStatuses(before + 1);
  }
  void ConnectEnciphered() {
    ConnectToGateway();
    gateway_.Write(gateway_.SetUpPacket());
    ASSERT_EQ(gateway_.Read().value().command, CM_GATE_INIT_CRYPTO_RESULT);
  }

  // One thread serves all sockets in order, so what an earlier session had to say is said before this
  // connects.
  void FlushSocketThread() {
    TestGateway other;
    const auto session =
        NetSession::Open("127.0.0.1", other.port, kHostTcp, false, std::make_shared<ReceiveQueue>());
    other.Accept();
    other.Close();
    ASSERT_TRUE(UpdateUntil([&] { return !session->IsValid(); }));
    net_.Update();
  }

  TestGateway gateway_;
  NetSubsystem net_;
  std::vector<int> statuses_;
  std::string status_text_;
  std::vector<Packet> packets_;
  std::function<void(Packet)> on_packet_ = [this](Packet packet) { packets_.push_back(std::move(packet)); };
};

TEST_F(Session, EnciphersItsSetUpReplyAndReadsWhatFollowsInTheSameChunk) {
  ConnectToGateway();
  EXPECT_EQ(status_text_,
            fmt::format(R"({{"IP":"127.0.0.1","Port":{},"ProtoType":8,"Reconnect":0}})", gateway_.port));
  Bytes chunk = gateway_.SetUpPacket();
  for (const Bytes& more :
       {gateway_.Frame(10, 1, AsBytes("hi")), gateway_.SetUpPacket(0, 7), gateway_.Frame(101, 5)})
    chunk.insert(chunk.end(), more.begin(), more.end());
  gateway_.Write(chunk);

  EXPECT_EQ(ToHex(gateway_.ReadRaw(16)), "58dc72d26c47362a480d4d95c3449ead");
  ASSERT_TRUE(UpdateUntil([&] { return packets_.size() == 2; }));
  EXPECT_THAT(packets_, ElementsAre(Packet{10, 1, ToBytes("hi")}, Packet{101, 5}));
}

TEST_F(Session, AnErrorInAReceiverCostsOnlyItsOwnRecord) {
  ConnectToGateway();
  gateway_.Write(FromHex("04001401040014020400140300000000"));
  EXPECT_EQ(gateway_.Read(), std::nullopt);
  std::vector<int> commands;
  on_packet_ = [&](const Packet& packet) {
    commands.push_back(packet.command);
    if (packet.command == 2) throw Error("a script failed");
  };
  EXPECT_THROW(net_.Update(), Error);
  net_.Update();
  EXPECT_THAT(commands, ElementsAre(1, 2, 3));
  EXPECT_THAT(statuses_, ElementsAre(1, 3));
}

TEST_F(Session, SpeaksTheWireFormOfBothDirections) {
  // Worked out by hand from the key schedule and the packet layout, apart from this client's code: the
  // set-up in plaintext with the keys 0x04030201 and 0xDEADBEEF, then "hi" as (10, 1) and a keep-alive of
  // 01020304, each enciphered with the key of the client's receive direction.
  ConnectToGateway();
  gateway_.Write(
      FromHex("0c00000001020304efbeadde"
              "7aa70fe19d0f"
              "73bf7d9c7f6e939a"));
  // The reply to the set-up, the answer to the keep-alive and then (20, 1) with "ok", in one stream.
  EXPECT_EQ(ToHex(gateway_.ReadRaw(16)), "58dc72d26c47362a480d4d95c3449ead");
  EXPECT_EQ(ToHex(gateway_.ReadRaw(8)), "e86df6fd3e339b72");
  ASSERT_TRUE(UpdateUntil([&] { return !packets_.empty(); }));
  EXPECT_THAT(packets_, ElementsAre(Packet{10, 1, ToBytes("hi")}));
  EXPECT_TRUE(net_.SendBytes(20, 1, AsBytes("ok")));
  EXPECT_EQ(ToHex(gateway_.ReadRaw(6)), "9e9645c75cbf");
}

TEST_F(Session, StaysInPlaintextForTwoZeroKeys) {
  ConnectToGateway();
  gateway_.Write(gateway_.SetUpPacket(0, 0));
  EXPECT_EQ(ToHex(gateway_.ReadRaw(16)), "10000000000000000000000000000000");
  EXPECT_TRUE(net_.SendMessage(11, 3));
  EXPECT_EQ(ToHex(gateway_.ReadRaw(4)), "04000b03");
}

TEST_F(Session, DeliversTenThousandPacketsHoweverTheyAreCut) {
  constexpr int kCount = 10'000, kLargest = 65'531;
  Random random(1);
  Bytes noise(kLargest + kCount);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random.Next());
  const auto body_of = [&](int index) {
    const int size = index % 100 == 0   ? kLargest
                     : index % 100 == 1 ? 0
                                        : index * 7919 % (index % 10 ? 300 : kLargest);
    return ByteView(noise).subspan(index, size);
  };
  int received = 0, damaged = 0;
  on_packet_ = [&](const Packet& packet) {
    const ByteView body = body_of(received);
    damaged += packet.command != received++ % 256 || AsText(packet.body) != AsText(body);
  };
  ConnectEnciphered();

  const auto writer = std::async(std::launch::async, [&] {
    Bytes stream;
    for (int i = 0; i < kCount; ++i) {
      const Bytes packet = gateway_.Frame(20, i, body_of(i));
      stream.insert(stream.end(), packet.begin(), packet.end());
      const int cut = random.Range(0, static_cast<int>(stream.size()));
      gateway_.Write(ByteView(stream).first(cut));
      stream.erase(stream.begin(), stream.begin() + cut);
    }
    gateway_.Write(stream);
  });
  ASSERT_TRUE(UpdateUntil([&] { return received == kCount; }));
  EXPECT_EQ(damaged, 0);
}

TEST_F(Session, AnswersKeepAlivesWithoutTheMainThreadAndInStepWithItsSends) {
  ConnectEnciphered();
  const Bytes stamp = {1, 2, 3, 4};
  gateway_.Write(gateway_.Frame(CMD_TYPE_GATE, SM_GATE_KEEPACTIVE, stamp));
  EXPECT_EQ(gateway_.Read(), (Packet{CMD_TYPE_GATE, CM_GATE_KEEPACTIVE_RESULT, stamp}));

  constexpr int kCount = 3000;
  const auto asker = std::async(std::launch::async, [&] {
    for (int i = 0; i < kCount; ++i) gateway_.Write(gateway_.Frame(CMD_TYPE_GATE, SM_GATE_KEEPACTIVE, stamp));
  });
  auto intact = std::async(std::launch::async, [&] {
    int count = 0;
    while (count < 2 * kCount && gateway_.Read().value().body == stamp) ++count;
    return count;
  });
  for (int i = 0; i < kCount; ++i) net_.SendBytes(20, 1, stamp);
  EXPECT_EQ(intact.get(), 2 * kCount);
}

TEST_F(Session, ReportsEachEndOnce) {
  EXPECT_FALSE(net_.SendMessage(20, 1));
  const int refusing_port = TestGateway().port;
  Connect(refusing_port);
  AwaitStatuses(1);

  // Sends and the receive both fail here, and no signal comes of it.
  ConnectEnciphered();
  gateway_.Close();
  while (net_.SendMessage(20, 1)) continue;
  FlushSocketThread();
  EXPECT_THAT(statuses_, ElementsAre(2, 1, 3));

  for (const bool report : {false, true}) {
    ConnectToGateway();
    net_.Disconnect(report);
    EXPECT_EQ(gateway_.Read(), std::nullopt);
    FlushSocketThread();
  }
  EXPECT_THAT(statuses_, ElementsAre(2, 1, 3, 1, 1, 3));
}

TEST_F(Session, LeaksNothingOverManyReconnects) {
  const auto count = [](const char* folder) {
    return std::distance(std::filesystem::directory_iterator(folder), {});
  };
  const int refusing_port = TestGateway().port;
  ConnectToGateway();
  const auto files = count("/proc/self/fd"), threads = count("/proc/self/task");
  for (int i = 0; i < 500; ++i) {
    Connect(refusing_port);  // Replaced while it connects, or just after it failed.
    Connect(gateway_.port);
    gateway_.Accept();
    ASSERT_TRUE(UpdateUntil([&] { return net_.IsConnect(); }));
  }
  EXPECT_EQ(count("/proc/self/fd"), files);
  EXPECT_EQ(count("/proc/self/task"), threads);
}

TEST_F(Session, SendsTheLargestBodiesWholeAndRefusesLargerOnes) {
  ConnectEnciphered();
  EXPECT_THROW(net_.SendBytes(20, 1, Bytes(61'437)), Error);
  ProtoMapLogic::TcmAction huge;
  huge.set_action_info(std::string(70'000, 'x'));
  EXPECT_FALSE(net_.SendMessage(101, 98, huge));

  // Far more than the socket's buffers hold, so sends are partial.
  const Packet largest{20, 2, Bytes(61'436, 7)};
  auto intact = std::async(std::launch::async, [&] {
    int count = 0;
    while (count < 300 && gateway_.Read() == largest) ++count;
    return count;
  });
  for (int i = 0; i < 300; ++i) EXPECT_TRUE(net_.SendBytes(20, 2, largest.body));
  EXPECT_EQ(intact.get(), 300);
}

TEST_F(Session, KeepsSendingWhileTheServerReadsNothing) {
  ConnectEnciphered();
  // More than the socket's buffers hold, all sent before the server reads a byte, and soon enough that the
  // connection does not count as stalled even under a sanitizer.
  const Packet packet{20, 3, Bytes(50'000, 9)};
  constexpr int kCount = 150;
  for (int i = 0; i < kCount; ++i) ASSERT_TRUE(net_.SendBytes(20, 3, packet.body));
  int intact = 0;
  while (intact < kCount && gateway_.Read() == packet) ++intact;
  EXPECT_EQ(intact, kCount);
}

TEST_F(Session, HoldsNoMoreThanItsBoundForAServerThatReadsSlowly) {
  // What waits is split between the part in flight and the part queued behind it, and the bound counts both.
  // Without it, each part could hold nearly the whole bound. The gateway's buffer stays small, so that nearly
  // all that it has not read waits in the client.
#if defined(__SANITIZE_THREAD__)
  // A send takes milliseconds there, and the client would give up on the gateway before the bound is reached.
  GTEST_SKIP()
      << "too slow under the thread sanitizer for the client's patience with a gateway that reads nothing";
#endif
  gateway_.ReceiveLittle();
  ConnectEnciphered();
  const Bytes body(61'436, 5);
  constexpr int kMostPackets = (64 << 20) / 61'440;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(net_.SendBytes(20, 4, body));
  // More than the system's buffers hold, so that the socket has gone on to write what was queued.
  EXPECT_EQ(gateway_.ReadRaw(24 << 20).size(), 24 << 20);
  int more = 0;
  while (more < kMostPackets && net_.SendBytes(20, 4, body)) ++more;
  EXPECT_LT(more, kMostPackets);
  AwaitStatuses(2);
  EXPECT_THAT(statuses_, ElementsAre(1, 3));
}

TEST_F(Session, DecodedMessagesGoNowhereOnceTheLastReceiverHasGone) {
  HostMessageSerializer::RegistDeserialize<ProtoMapLogic::TsmTimeAdjust>(101, 77);
  int processed = 0;
  MessageProcessor::Instance().Reg(101, 77, [&](const AnyRef&, const HostMessage*) { ++processed; });
  ProtoMapLogic::TsmTimeAdjust adjust;
  adjust.set_serverstamp(1);
  const std::string body = adjust.SerializePartialAsString();
  ConnectEnciphered();
  on_packet_ = [&](Packet) { net_.RemoveByteMessageReceiver(*this); };
  gateway_.Write(gateway_.Frame(101, 77, AsBytes(body)));
  ASSERT_TRUE(UpdateUntil([&] { return processed == 1; }));

  // Gone during a dispatch, and then between two.
  for (const bool again : {false, true}) {
    if (again) net_.AddByteMessageReceiver(*this), net_.RemoveByteMessageReceiver(*this);
    gateway_.Write(gateway_.Frame(101, 77, AsBytes(body)));
    FlushSocketThread();
    EXPECT_EQ(processed, 1) << again;
  }
}

TEST_F(Session, SendsInPlaintextUntilTheGatewaySetsUpTheCipher) {
  // A gateway far away sets up the cipher some time after the connection stands, and what is sent meanwhile
  // goes out at once, framed as ever.
  ConnectToGateway();
  EXPECT_TRUE(net_.SendBytes(20, 1, AsBytes("early")));
  EXPECT_TRUE(net_.SendMessage(11, 3));
  EXPECT_EQ(ToHex(gateway_.ReadRaw(13)), "090014016561726c7904000b03");
  gateway_.Write(gateway_.SetUpPacket());

  // Then the reply is the first enciphered packet, and game packets follow it in the same keystream.
  EXPECT_EQ(ToHex(gateway_.ReadRaw(16)), "58dc72d26c47362a480d4d95c3449ead");
  EXPECT_TRUE(net_.SendBytes(20, 1, AsBytes("ok")));
  RC4 client_send;
  client_send.Init(0xDEADBEEF);
  Bytes stream = FromHex("58dc72d26c47362a480d4d95c3449ead");
  for (const uint8_t byte : gateway_.ReadRaw(6)) stream.push_back(byte);
  client_send.Works(stream);
  EXPECT_EQ(ToHex(stream), "1000000001020304efbeadde00000000060014016f6b");
}

TEST_F(Session, WritesRequiredFieldsThatWereLeftUnset) {
  ConnectToGateway();
  gateway_.Write(gateway_.SetUpPacket(0, 0));
  EXPECT_EQ(gateway_.ReadRaw(16).size(), 16);
  ProtoMapLogic::TsmUnitSync sync;
  sync.mutable_data()->set_object_id(1);
  int size = 0;
  EXPECT_TRUE(net_.SendMessage(101, 5, sync, &size));
  EXPECT_EQ(ToHex(gateway_.ReadRaw(size)), "0a0065050a0408011000");
}

TEST_F(Session, DecodesIncompleteBodiesAndKeepsUnknownFields) {
  ReceivedMessageInfo record;
  // The second body must inherit nothing from the first.
  for (const char* body : {"0a0608011a0208057807", "0a021002"}) {
    record.Fill(101, 5, FromHex(body));
    EXPECT_EQ(ToHex(AsBytes(record.MessageObj->SerializePartialAsString())), body);
  }
  record.Fill(101, 5, {});
  EXPECT_EQ(record.MessageObj, nullptr);
  record.Fill(101, 9, FromHex("0801"));
  EXPECT_EQ(record.MessageObj, nullptr);
  EXPECT_THROW(HostMessageSerializer::RegistDeserialize<ProtoMapLogic::TsmReady>(101, 5), Error);
}

TEST_F(Session, EndsOnAStreamThatMakesNoSense) {
  for (const char* garbage : {"03001401", "00000000", "06006505ffff"}) {
    ConnectToGateway();
    gateway_.Write(FromHex(garbage));
    EXPECT_EQ(gateway_.Read(), std::nullopt) << garbage;
    FlushSocketThread();
    EXPECT_THAT(std::exchange(statuses_, {}), ElementsAre(1, 3));
  }

  Random random(2);
  for (int round = 0; round < 100; ++round) {
    ConnectToGateway();
    for (int i = 0; i < 50; ++i) {
      Bytes body(random.Range(0, 16));
      for (uint8_t& byte : body) byte = static_cast<uint8_t>(random.Next());
      gateway_.Write(i % 20 == 19 ? body
                                  : gateway_.Frame(i % 3 ? CMD_TYPE_GATE : 101, random.Range(0, 7), body));
    }
    gateway_.Close();
    AwaitStatuses(2);
    EXPECT_THAT(std::exchange(statuses_, {}), ElementsAre(1, 3));
  }
}

TEST_F(Session, FallsBackFromReliableUdpToTcpToThePlainSocket) {
  using Native = NativeNetClient;
  static std::vector<std::string> calls;
  static std::function<void(Native::ClientEvent_t, ByteView)> raise;
  CustomSocket::UseLibrary({
      .init_log = [](const char*, const char*) {},
      .uninit_log = [] {},
      .client_create =
          [](Native::ClientType_t type, void* handler, Native::ClientOnEventCallbackHandler callback) {
            calls.push_back(type == Native::ClientType_RUDP ? "udp" : "tcp");
            raise = [=](auto event, ByteView data) { callback(handler, event, data.data(), data.size()); };
            return 1;
          },
      .client_connect = [](int, const char*, uint16_t, bool) { return true; },
      .client_send =
          [](int, const void* data, int size) {
            calls.push_back(ToHex({(const uint8_t*)data, (size_t)size}));
          },
      .client_close = [](int) {},
      .client_destroy = [](int) { calls.push_back("destroy"); },
  });
  NetSession::CloseRUDP = 0;

  Connect(gateway_.port);
  for (int i = 0; i < 2; ++i) std::exchange(raise, nullptr)(Native::CltEvent_Disconnected, {});
  AwaitStatuses(1);
  EXPECT_THAT(statuses_, ElementsAre(1));
  EXPECT_TRUE(Contains(status_text_, "\"ProtoType\":8"));
  EXPECT_THAT(std::exchange(calls, {}), ElementsAre("udp", "destroy", "tcp", "destroy"));
  EXPECT_EQ(CustomSocket::ListeningCount(), 0);

  Connect(gateway_.port);
  raise(Native::CltEvent_Connected, {});
  raise(Native::CltEvent_OnRecv, FromHex("0800000101020304"));
  EXPECT_THAT(calls, ElementsAre("udp", "0800000201020304"));
}

}  // namespace
}  // namespace qx
