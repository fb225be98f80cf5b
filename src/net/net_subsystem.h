#pragma once

#include "core/subsystem.h"
#include "engine/reflection/type_info.h"
#include "net/received_message.h"

namespace qx {

class ConnectInfoCollection;
class NetSession;

// Owns the one connection to a game server, and hands what it receives to the receivers and the message
// processor once a frame. Main thread only.
class NetSubsystem : public ISubsystem {
 public:
  ~NetSubsystem() override;

  void Init() override;
  void Update() override;
  void OnApplicationQuit() override;

  // Replaces the session by one to a random endpoint. The outcome arrives as a status record.
  void Connect(const ConnectInfoCollection& endpoints);
  // With false, receivers hear nothing more of the session, not even of its end.
  void Disconnect(bool is_handle_disconnect_message);
  bool IsConnect() const;

  // All sends give whether the socket took the packet. This one throws for a body that is too long.
  bool SendBytes(int type_id, int cmd_id, ByteView body);
  // A packet that has its header already. It is enciphered in place.
  bool SendBytes(int type_id, int cmd_id, std::span<uint8_t> buffer, size_t start, size_t length);
  // `size` receives the packet's length with its header.
  bool SendMessage(int type_id, int cmd_id, const HostMessage& message, int* size = nullptr);
  bool SendMessage(int type_id, int cmd_id) { return SendBytes(type_id, cmd_id, {}); }
  // Has the scripts encode and send a message of Network::Info: pass AnyRef::To(shared_message).
  void SendMessageToLua(int type_id, int cmd_id, const AnyRef& message);

  // A receiver removes itself before it is destroyed.
  void AddByteMessageReceiver(IReceivedByteMessageEventReceiver& receiver);
  void RemoveByteMessageReceiver(IReceivedByteMessageEventReceiver& receiver);
  // A message that the scripts decoded, for the client's own handlers.
  void OnReceivedLuaMessage(int type_id, int cmd_id, const AnyRef& lua_message);

  static inline bool s_bShowMsgLog = false;

 private:
  void OnReceivedByteMessage(const ReceivedMessageInfo& record);

  std::shared_ptr<NetSession> session_;
  std::shared_ptr<ReceiveQueue> queue_ = std::make_shared<ReceiveQueue>();
  // Taken from the queue. After an error in a receiver, the next frame goes on with the rest.
  ReceiveQueue::Batch in_hand_;
  size_t dispatched_ = 0;
  // A receiver removed during a dispatch leaves a null behind until the dispatch ends.
  std::vector<IReceivedByteMessageEventReceiver*> receivers_;
  int dispatching_ = 0;
};

}  // namespace qx
