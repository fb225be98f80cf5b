#pragma once

#include <atomic>

#include "net/received_message.h"
#include "net/transport/packet.h"
#include "net/transport/socket_base.h"

namespace qx {

enum class SessionState { Disconnected, Connecting, Connected };

// One connection to one endpoint, from the first attempt to its end. It frames and enciphers packets, answers
// the gateway, and queues the rest. It never reconnects by itself.
class NetSession final : public ISocketOwner, public std::enable_shared_from_this<NetSession> {
 public:
  // The type and commands of status records, whose body is the endpoint as JSON.
  static constexpr int SOCKET_CONNECT_STATUS_CMD_TYPE = -1;
  static constexpr int SOCKET_CONNECTED_CMD = 1, SOCKET_CONNECT_FAILD_CMD = 2, SOCKET_DISCONNECT_CMD = 3;
  static constexpr size_t kSendBufferSize = 61'440;
  // Above 0, every session uses plain TCP and the native library is never loaded.
  static inline int CloseRUDP = 1;

  // Starts to connect. Throws unless `ip` is a numeric address.
  static std::shared_ptr<NetSession> Open(std::string ip, int port, uint32_t proto_type, bool is_reconnect,
                                          std::shared_ptr<ReceiveQueue> queue);
  // Releases the native library, at the program's end.
  static void Destory();

  // Once DisableSession has returned, nothing more is queued.
  void EnableSession() { SetEnabled(true); }
  void DisableSession() { SetEnabled(false); }
  SessionState CurrentState() const { return state_; }
  bool IsValid() const { return state_ != SessionState::Disconnected; }
  std::string GetRemotePoint() const { return fmt::format("{}:{}", ip_, port_); }
  // Queues nothing itself, but the closed socket may report its end.
  void Disconnect();

  // Main thread only. Throws if the packet is larger than the send buffer.
  bool Send(int type_id, int cmd_id, ByteView body);
  // From any thread. Enciphers the packet in place, once the gateway has set up the cipher.
  bool Send(std::span<uint8_t> packet);
  // Socket thread only. Two zeros leave the cipher as it is.
  void InitRC4(uint32_t receive_key, uint32_t send_key);

  uint32_t ProtoType() const override { return proto_type_; }
  uint64_t ConnectKey() const override { return connect_key_; }
  void SocketConnected() override;
  void SocketDisconnect(bool is_exception) override;
  void SocketRecevied(ByteView bytes) override;

 private:
  NetSession(std::string ip, int port, bool is_reconnect, std::shared_ptr<ReceiveQueue> queue);

  void SetEnabled(bool enabled);
  void InitSocket(uint32_t proto_type);
  std::shared_ptr<SocketBase> CurrentSocket();
  void HandlePackage(const TPACK_HEAD& head, ByteView body);
  // Both need the report lock.
  void QueueStatus(int command);
  void Queue(ReceiveQueue::Batch& records);

  const std::string ip_;
  const int port_;
  const bool is_reconnect_;
  const uint64_t connect_key_;
  const std::shared_ptr<ReceiveQueue> queue_;
  std::atomic<uint32_t> proto_type_ = 0;

  // Makes a change of state and its status record one step. No other lock is taken inside it but the queue's.
  std::mutex report_lock_;
  std::atomic<SessionState> state_ = SessionState::Connecting;
  std::shared_ptr<SocketBase> socket_;
  bool enabled_ = true, end_reported_ = false;

  // Held from enciphering until the socket has the bytes, so that the keystream's order is the wire's. It is
  // recursive because a send that fails disconnects.
  std::recursive_mutex send_lock_;
  RC4 send_cipher_;

  Bytes send_buffer_ = Bytes(kSendBufferSize);  // Main thread only.

  // Socket thread only.
  PacketReader reader_;
  ReceiveQueue::Batch spare_, filled_;
};

}  // namespace qx
