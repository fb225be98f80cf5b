/*
 * Times how fast 20,000 small packets get from a local socket to decoded messages. Measure
 * prepares a stream for each iteration, writes it from a second thread and runs receive_all until
 * the packets are taken. Ours receives through NetSubsystem and counts callbacks; Floor reads the
 * socket, deciphers and parses by hand. Floor's cipher runs on from one iteration to the next, so
 * it must see every byte once and in order.
 */
#include <benchmark/benchmark.h>

#include <future>

#include "net/connect_info.h"
#include "net/host_message_serializer.h"
#include "net/net_subsystem.h"
#include "protocol/world/map_logic.host.h"
#include "tests/net/test_gateway.h"

// Enciphered sync packets from a loopback socket to their receiver. Another thread writes them, from bytes
// that were enciphered off the clock.
namespace qx {
namespace {

constexpr int kPackets = 20'000, kPacketLength = 40;
constexpr uint32_t kKey = 0x04030201;

std::string SyncBody() {
  ProtoMapLogic::TsmUnitSync sync;
  sync.mutable_data()->set_object_id(1);
  sync.mutable_data()->set_timestamp(190'000'000'000);
  ProtoMapLogic::UnitMoveData& move = *sync.mutable_data()->mutable_movedata();
  move.set_m_icellxz(0x75307A12);
  move.set_m_iscenexz_cellheight(0x02030078);
  move.set_m_imovedir_gear(0x00013FFF);
  move.set_m_ifacepitchyaw(0x00017FFF);
  move.set_m_iorder(0x00010031);
  return sync.SerializeAsString();
}

void Measure(benchmark::State& state, TestGateway& gateway, FunctionRef<void()> receive_all) {
  const std::string body = SyncBody();
  for (auto _ : state) {
    // From inside the loop, so that the repetition counts as many iterations as the others.
    if (kPacketHeadLength + body.size() != kPacketLength) {
      state.SkipWithError("the packet has another length");
      break;
    }
    state.PauseTiming();
    Bytes stream;
    for (int i = 0; i < kPackets; ++i)
      std::ranges::copy(gateway.Frame(101, 5, AsBytes(body)), std::back_inserter(stream));
    state.ResumeTiming();
    // The future needs a name: its destructor waits for the writer, and a nameless one would do so
    // at once, before anything is received. Here the wait comes at the end of the iteration,
    // before the gateway is used again.
    const auto writer = std::async(std::launch::async, [&] { gateway.Write(stream); });
    receive_all();
  }
  state.SetItemsProcessed(state.iterations() * kPackets);
}

void Ours(benchmark::State& state) {
  // A game that another benchmark started has registered it already.
  if (std::shared_ptr<HostMessage> probe;
      !HostMessageSerializer::Deserialize(101, 5, AsBytes(SyncBody()), probe))
    HostMessageSerializer::RegistDeserialize<ProtoMapLogic::TsmUnitSync>(101, 5);
  // Declared before the net that calls it, so it outlives it.
  struct Counter : IReceivedByteMessageEventReceiver {
    void OnReceivedByteMessage(const ReceivedMessageInfo& info) override {
      // Adds one only for a message that was decoded; the loop below runs until all 20,000 were.
      count += info.MessageObj != nullptr;
    }
    int count = 0;
  } counter;
  TestGateway gateway;
  NetSubsystem net;
  net.AddByteMessageReceiver(counter);
  ConnectInfoCollection endpoints;
  endpoints.Add("127.0.0.1", gateway.port, 8);
  net.Connect(endpoints);
  gateway.Accept();
  gateway.Write(gateway.SetUpPacket(kKey));
  gateway.Read();

  Measure(state, gateway, [&] {
    // Like a frame loop, only faster, it comes back for what has arrived meanwhile.
    for (counter.count = 0; counter.count < kPackets; net.Update())
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  });
}

void Floor(benchmark::State& state) {
  TestGateway gateway;
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address{AF_INET, htons(gateway.port), {htonl(INADDR_LOOPBACK)}};
  if (connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address))
    return state.SkipWithError("no connection");
  gateway.Accept();
  // The returned packet is dropped, since this client takes kKey directly; the call matters only
  // to the gateway.
  gateway.SetUpPacket(kKey);
  RC4 cipher;
  cipher.Init(kKey);

  Bytes stream(kPackets * kPacketLength);
  Measure(state, gateway, [&] {
    for (size_t filled = 0, parsed = 0; parsed < stream.size();) {
      // A read can end inside a packet. After 100 bytes, the packets at 0 and 40 are parsed and 20
      // bytes wait; 60 more complete those at 80 and 120. Only new bytes are deciphered, as a
      // second pass would scramble them again.
      const size_t count = recv(client, &stream[filled], stream.size() - filled, 0);
      cipher.Works(std::span(stream).subspan(filled, count));
      for (filled += count; parsed + kPacketLength <= filled; parsed += kPacketLength) {
        ProtoMapLogic::TsmUnitSync sync;
        sync.ParsePartialFromArray(&stream[parsed + kPacketHeadLength], kPacketLength - kPacketHeadLength);
        benchmark::DoNotOptimize(sync.data().timestamp());
      }
    }
  });
  close(client);
}

// Wall time, because other threads take part and Ours sleeps between updates, which the main
// thread's CPU time would miss.
BENCHMARK(Ours)->Name("Receive/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Name("Receive/floor")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx
