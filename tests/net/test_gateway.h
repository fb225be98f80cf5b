#pragma once

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <functional>

#include "engine/base/error.h"
#include "net/connect_info.h"
#include "net/net_subsystem.h"
#include "net/transport/gateway.h"
#include "net/transport/socket_base.h"

namespace qx {

// The server's end of a connection on loopback, driven call by call with blocking sockets. One thread may
// write while another reads.
class TestGateway {
 public:
  struct Packet {
    int type, command;
    Bytes body;
    bool operator==(const Packet&) const = default;
  };

  TestGateway() {
    sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(listener_, generic, size) || listen(listener_, 16) || getsockname(listener_, generic, &size))
      throw Error("cannot listen");
    port = ntohs(address.sin_port);
    // Accepted sockets inherit it, so a test that goes wrong does not wait for ever.
    const timeval patience{30};
    setsockopt(listener_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  }
  ~TestGateway() {
    Close();
    close(listener_);
  }

  // Has the game's network connect here, and sends it the keys. The connection is up a few frames later.
  void ServeGame(NetSubsystem& net) {
    ConnectInfoCollection endpoints;
    endpoints.Add("127.0.0.1", port, kNativeReliableUdp);
    net.Connect(endpoints);
    Accept();
    Write(SetUpPacket());
  }

  // Accepts a connection and sets up its cipher, as a server does before anything else.
  void AcceptAndSetUp() {
    Accept();
    Write(SetUpPacket());
    const std::optional<Packet> reply = Read();
    if (!reply || reply->type != CMD_TYPE_GATE || reply->command != CM_GATE_INIT_CRYPTO_RESULT)
      throw Error("the client did not answer the cipher's set-up");
  }

  // For the connections accepted from now on: the system keeps only a little of what they send unread,
  // instead of growing its buffer to tens of megabytes for a reader that falls behind.
  void ReceiveLittle() {
    const int bytes = 64 << 10;
    setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  }

  void Accept() {
    Close();
    socket_ = accept(listener_, nullptr, nullptr);
    const int yes = 1;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    cipher_ = {};
    reader_ = {};
  }
  void Close() {
    if (socket_ >= 0) close(std::exchange(socket_, -1));
  }

  // Both give bytes to write, in the order in which they were made.
  Bytes SetUpPacket(uint32_t decode = 0x04030201, uint32_t encode = 0xDEADBEEF) {
    const auto body = std::bit_cast<std::array<uint8_t, 8>>(TSM_GATE_INIT_CRYPTO{decode, encode});
    const Bytes packet = Frame(CMD_TYPE_GATE, SM_GATE_INIT_CRYPTO, body);
    if (decode || encode) cipher_.Init(decode), NetGatePack::ReadFromSetUpReply(reader_, encode);
    return packet;
  }
  Bytes Frame(int type, int command, ByteView body = {}) {
    Bytes packet(kPacketHeadLength + body.size());
    cipher_.Works(WritePacket(packet, type, command, body));
    return packet;
  }

  void Write(ByteView bytes) { send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Fewer if the connection ends.
  Bytes ReadRaw(size_t count) {
    Bytes bytes(count);
    bytes.resize(std::max<ssize_t>(recv(socket_, bytes.data(), count, MSG_WAITALL), 0));
    return bytes;
  }
  // None if the connection ends.
  std::optional<Packet> Read() {
    std::array<uint8_t, 4096> bytes;
    while (received_.empty()) {
      const ssize_t count = recv(socket_, bytes.data(), bytes.size(), 0);
      if (count <= 0) return std::nullopt;
      if (on_received) on_received(ByteView(bytes).first(count));
      reader_.Feed(ByteView(bytes).first(count), [&](const TPACK_HEAD& head, ByteView body) {
        received_.push_back({head.btCmdType, head.btCommand, {body.begin(), body.end()}});
      });
    }
    Packet packet = std::move(received_.front());
    received_.pop_front();
    return packet;
  }

  int port;
  // Sees the bytes as they arrive, still enciphered.
  std::function<void(ByteView)> on_received;

 private:
  int listener_ = socket(AF_INET, SOCK_STREAM, 0), socket_ = -1;
  RC4 cipher_;
  PacketReader reader_;
  std::deque<Packet> received_;
};

}  // namespace qx
