#include "net/transport/net_session.h"

#include "engine/base/json.h"
#include "engine/base/prefetch.h"
#include "net/transport/custom_socket.h"
#include "net/transport/gateway.h"

namespace qx {
namespace {

// Packets. Enough for a cache line to come over from another core meanwhile.
constexpr size_t kPrefetchLead = 8;

}  // namespace

NetSession::NetSession(std::string ip, int port, bool is_reconnect, std::shared_ptr<ReceiveQueue> queue)
    : ip_(std::move(ip)),
      port_(port),
      is_reconnect_(is_reconnect),
      connect_key_(SocketHelper::GetKey(ip_, port)),
      queue_(std::move(queue)) {}

std::shared_ptr<NetSession> NetSession::Open(std::string ip, int port, uint32_t proto_type, bool is_reconnect,
                                             std::shared_ptr<ReceiveQueue> queue) {
  const std::shared_ptr<NetSession> session(
      new NetSession(std::move(ip), port, is_reconnect, std::move(queue)));
  session->InitSocket(CloseRUDP > 0 ? kHostTcp : proto_type);
  return session;
}

void NetSession::Destory() { CustomSocket::Uninit(); }

void NetSession::SetEnabled(bool enabled) {
  const std::lock_guard lock(report_lock_);
  enabled_ = enabled;
}

void NetSession::InitSocket(uint32_t proto_type) {
  const std::shared_ptr<SocketBase> socket = proto_type & kHostTcp
                                                 ? MakeHostSocket(weak_from_this())
                                                 : std::make_shared<CustomSocket>(weak_from_this());
  {
    // A fall-back on the socket thread may come just after the main thread gave up.
    const std::lock_guard lock(report_lock_);
    if (state_ != SessionState::Connecting) return;
    proto_type_ = proto_type;
    socket_ = socket;
  }
  socket->Init(ip_, port_);
}

std::shared_ptr<SocketBase> NetSession::CurrentSocket() {
  const std::lock_guard lock(report_lock_);
  return socket_;
}

void NetSession::Disconnect() {
  {
    const std::lock_guard lock(report_lock_);
    state_ = SessionState::Disconnected;
  }
  CurrentSocket()->Close();
  const std::lock_guard lock(send_lock_);
  send_cipher_.Resest();
}

bool NetSession::Send(int type_id, int cmd_id, ByteView body) {
  return Send(WritePacket(send_buffer_, type_id, cmd_id, body));
}

bool NetSession::Send(std::span<uint8_t> packet) {
  const std::lock_guard lock(send_lock_);
  if (state_ != SessionState::Connected) return false;
  // Before the gateway's set-up the direction is not keyed, and the packet goes out in plaintext. The gateway
  // reads such packets as they stand until the reply to its set-up, the first that is enciphered.
  send_cipher_.Works(packet);
  return CurrentSocket()->Send(packet);
}

void NetSession::InitRC4(uint32_t receive_key, uint32_t send_key) {
  if (receive_key == 0 && send_key == 0) return;
  const std::lock_guard lock(send_lock_);
  reader_.cipher.Init(receive_key);
  send_cipher_.Init(send_key);
}

void NetSession::SocketConnected() {
  const std::lock_guard lock(report_lock_);
  if (state_ != SessionState::Connecting) return;
  state_ = SessionState::Connected;
  QueueStatus(SOCKET_CONNECTED_CMD);
}

void NetSession::SocketDisconnect(bool /*is_exception*/) {
  if (state_ == SessionState::Connecting && proto_type_ & (kNativeReliableUdp | kNativeTcp)) {
    CurrentSocket()->Close();
    return InitSocket(proto_type_ & kNativeReliableUdp ? kNativeTcp : kHostTcp);
  }
  {
    const std::lock_guard lock(report_lock_);
    const bool was_connecting = state_.exchange(SessionState::Disconnected) == SessionState::Connecting;
    QueueStatus(was_connecting ? SOCKET_CONNECT_FAILD_CMD : SOCKET_DISCONNECT_CMD);
    end_reported_ = true;
  }
  Disconnect();
}

void NetSession::SocketRecevied(ByteView bytes) {
  const auto hand_over = [this] {
    const std::lock_guard lock(report_lock_);
    Queue(filled_);
  };
  try {
    reader_.Feed(bytes, [this](const TPACK_HEAD& head, ByteView body) { HandlePackage(head, body); });
  } catch (const std::exception&) {
    hand_over();  // The packets before the damage are sound.
    throw;
  }
  hand_over();
}

void NetSession::HandlePackage(const TPACK_HEAD& head, ByteView body) {
  if (head.btCmdType == CMD_TYPE_GATE) {
    // No other send may come between new keys and their reply.
    const std::lock_guard lock(send_lock_);
    NetGatePack::GatewayCommand(head, body, *this);
    return;
  }
  if (spare_.empty()) queue_->GetCacheMessageInfo(spare_);
  if (spare_.size() > kPrefetchLead) {
    // The main thread was the last to read a spare record, and taking it back from that core's cache can
    // cost more than decoding into it.
    ReceivedMessageInfo& record = *spare_[spare_.size() - 1 - kPrefetchLead];
    PrefetchForWriting(&record, sizeof record);
  }
  spare_.back()->Fill(head.btCmdType, head.btCommand, body);
  filled_.push_back(std::move(spare_.back()));
  spare_.pop_back();
}

void NetSession::QueueStatus(int command) {
  const Json info = Json::Object{
      {"IP", ip_}, {"Port", port_}, {"ProtoType", proto_type_.load()}, {"Reconnect", is_reconnect_ ? 1 : 0}};
  ReceiveQueue::Batch status;
  status.push_back(std::make_unique<ReceivedMessageInfo>());
  status.back()->Fill(SOCKET_CONNECT_STATUS_CMD_TYPE, command, AsBytes(info.Dump()));
  Queue(status);
}

void NetSession::Queue(ReceiveQueue::Batch& records) {
  enabled_ && !end_reported_ ? queue_->PushReceivedMessageInfo(records) : queue_->CacheMessageInfo(records);
}

}  // namespace qx
