/*
 * Opens and closes the session, sends messages through it, and once a frame drains the queue that
 * sessions fill. Each record goes to the receivers first and then, if the client decoded it, to
 * the message processor; emptied batches return to the queue as spares. Scripts may run inside a
 * send or a dispatch and may disconnect or remove receivers there. Sends therefore hold their own
 * pointer to the session, and a running dispatch never has its list shortened.
 */
#include "net/net_subsystem.h"

#include "core/log_subsystem.h"
#include "engine/math/random.h"
#include "net/connect_info.h"
#include "net/host_message_serializer.h"
#include "net/lua_to_host_message_convert.h"
#include "net/message_processor.h"
#include "net/transport/net_session.h"
#include "net/waiting_manager.h"
#include "script/proxies/network_proxy.h"

namespace qx {
namespace {

void ShowWaiting(int type_id, int cmd_id) {
  if (WaitingManager::IsHostNetworkTriggerEnabled()) WaitingManager::ShowLoadingUI(type_id, cmd_id);
}

}  // namespace

NetSubsystem::~NetSubsystem() { Disconnect(false); }

void NetSubsystem::Init() {
  // The decoders come first, so that they are in place before the scripts get hold of the
  // subsystem and can connect.
  MessageProcessor::Instance().Init();
  // An error in the scripts' module must not keep the subsystem from starting.
  Guarded([this] {
    if (const auto proxy = LuaKernel::GetProxy<LuaNetworkProxy>()) proxy->InitNetworkInterface(*this);
  });
}

void NetSubsystem::Update() {
  // The queue outlives the session, so what a dropped session had already pushed is still
  // dispatched below.
  if (session_ && !session_->IsValid()) session_.reset();
  // Asks again until the queue is empty, so records that arrive during the dispatch are handled in
  // the same frame. The index advances before the call: if the third of five records throws,
  // dispatched_ is 3 and the next Update goes on with the fourth. Newly taken records are added
  // behind the leftovers, which keeps the order.
  while (queue_->TakeReceivedMessageInfo(in_hand_), !in_hand_.empty()) {
    while (dispatched_ < in_hand_.size()) OnReceivedByteMessage(*in_hand_[dispatched_++]);
    queue_->CacheMessageInfo(in_hand_);
    // CacheMessageInfo has emptied the batch, and an old index would skip the first records of the
    // next one.
    dispatched_ = 0;
  }
}

void NetSubsystem::OnApplicationQuit() {
  // The session goes first, since its socket may live in the library that Destory unloads.
  Disconnect(false);
  NetSession::Destory();
}

void NetSubsystem::Connect(const ConnectInfoCollection& endpoints) {
  Disconnect(false);
  // The old session is gone by now, even if the list offers no new endpoint.
  if (endpoints.Count() == 0) return;
  const ConnectInfo& endpoint = *endpoints.Get(Random::Shared().Range(0, endpoints.Count()));
  session_ = NetSession::Open(endpoint.IP, endpoint.Port, endpoint.ProtoType, endpoints.Reconnect, queue_);
}

void NetSubsystem::Disconnect(bool is_handle_disconnect_message) {
  if (!session_) return;
  // Comes before Disconnect, so that the end of the session is already silenced when it happens.
  if (!is_handle_disconnect_message) session_->DisableSession();
  // The member is cleared before the call, so code that runs inside it finds no session, and a
  // nested Disconnect returns at once.
  std::exchange(session_, nullptr)->Disconnect();
}

bool NetSubsystem::IsConnect() const {
  return session_ && session_->CurrentState() == SessionState::Connected;
}

bool NetSubsystem::SendBytes(int type_id, int cmd_id, ByteView body) {
  // A copy, because the overlay's script may disconnect.
  const std::shared_ptr<NetSession> session = session_;
  if (!session) return false;
  ShowWaiting(type_id, cmd_id);
  return session->Send(type_id, cmd_id, body);
}

bool NetSubsystem::SendBytes(int type_id, int cmd_id, std::span<uint8_t> buffer, size_t start,
                             size_t length) {
  // Compares by subtraction because a sum could wrap: a start of 8 with the largest size_t as
  // length adds up to 7. The first test keeps the subtraction from going below zero.
  if (start > buffer.size() || length > buffer.size() - start)
    throw Error("the packet lies outside its buffer");
  const std::shared_ptr<NetSession> session = session_;
  if (!session) return false;
  // The overlay comes second, because its script may send as well and so reuse the encoder's buffer.
  const bool sent = session->Send(buffer.subspan(start, length));
  ShowWaiting(type_id, cmd_id);
  return sent;
}

bool NetSubsystem::SendMessage(int type_id, int cmd_id, const HostMessage& message, int* size) {
  std::span<uint8_t> packet;
  // When encoding fails, the packet stays empty, `size` receives 0 and nothing is sent. A size
  // above 0 does not mean that the socket took the packet.
  const bool encoded = Guarded([&] { packet = HostMessageSerializer::Serialize(type_id, cmd_id, message); });
  if (size) *size = static_cast<int>(packet.size());
  return encoded && SendBytes(type_id, cmd_id, packet, 0, packet.size());
}

void NetSubsystem::SendMessageToLua(int type_id, int cmd_id, const AnyRef& message) {
  if (const auto proxy = LuaKernel::GetProxy<LuaNetworkProxy>()) proxy->SendMessage(type_id, cmd_id, message);
}

void NetSubsystem::AddByteMessageReceiver(IReceivedByteMessageEventReceiver& receiver) {
  if (std::ranges::count(receivers_, &receiver) == 0) receivers_.push_back(&receiver);
}

void NetSubsystem::RemoveByteMessageReceiver(IReceivedByteMessageEventReceiver& receiver) {
  // Erasing during a dispatch would move later receivers down by one, and the running loop would
  // skip one of them.
  if (dispatching_)
    std::ranges::replace(receivers_, &receiver, nullptr);
  else
    std::erase(receivers_, &receiver);
}

void NetSubsystem::OnReceivedLuaMessage(int type_id, int cmd_id, const AnyRef& lua_message) {
  if (s_bShowMsgLog) LogSubsystem::LogWarning(" ReceivedLuaMessage tupid = {} cmdId = {}", type_id, cmd_id);
  // The converted message lives only until this method returns, so a handler must copy what it
  // wants to keep. It is null for pairs without a conversion.
  const auto converted = LuaToHostMessageConvert::Parse(type_id, cmd_id, lua_message);
  MessageProcessor::Instance().ProcessorMsg(type_id, cmd_id, lua_message, converted.get());
}

void NetSubsystem::OnReceivedByteMessage(const ReceivedMessageInfo& record) {
  // With no receiver registered the record ends here, and the message processor does not see it
  // either.
  if (receivers_.empty()) return;
  if (WaitingManager::IsHostNetworkTriggerEnabled())
    WaitingManager::HideLoadingUI(record.CmdTypeId, record.CmdId);
  {
    // The receivers that went meanwhile leave with the dispatch, even when one of them throws.
    const struct Dispatching {
      // A count and not a flag, so that in nested dispatches only the outermost one removes the
      // nulls.
      explicit Dispatching(NetSubsystem& net) : net(net) { ++net.dispatching_; }
      ~Dispatching() {
        if (--net.dispatching_ == 0) std::erase(net.receivers_, nullptr);
      }
      NetSubsystem& net;
    } dispatching(*this);
    // The count is fixed at the start: with three receivers, one that is added meanwhile gets
    // index 3 and first hears the next record. Access by index survives the reallocation that such
    // an addition may cause.
    for (size_t i = 0, count = receivers_.size(); i < count; ++i) {
      if (receivers_[i]) receivers_[i]->OnReceivedByteMessage(record);
    }
  }
  if (record.MessageObj)
    MessageProcessor::Instance().ProcessorMsg(record.CmdTypeId, record.CmdId, {}, record.MessageObj);
}

}  // namespace qx
