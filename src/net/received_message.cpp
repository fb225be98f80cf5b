#include "net/received_message.h"

#include "net/host_message_serializer.h"

namespace qx {

void ReceivedMessageInfo::Fill(int cmd_type_id, int cmd_id, ByteView body) {
  CmdTypeId = cmd_type_id;
  CmdId = cmd_id;
  Datas.assign(body.begin(), body.end());
  // The last message goes first, so that the next one can take over its memory.
  MessageObj.reset();
  MessageObj = HostMessageSerializer::Deserialize(CmdTypeId, CmdId, Datas);
}

void ReceiveQueue::PushReceivedMessageInfo(Record record) {
  const std::lock_guard lock(received_lock_);
  received_.AddLast(std::move(record));
}

ReceiveQueue::Record ReceiveQueue::TakeReceivedMessageInfo() {
  const std::lock_guard lock(received_lock_);
  return received_.First() ? received_.RemoveFirst() : nullptr;
}

ReceiveQueue::Record ReceiveQueue::GetCacheMessageInfo() {
  const std::lock_guard lock(spare_lock_);
  return spare_.First() ? spare_.RemoveLast() : std::make_unique<ReceivedMessageInfo>();
}

void ReceiveQueue::CacheMessageInfo(Record record) {
  const std::lock_guard lock(spare_lock_);
  spare_.AddLast(std::move(record));
}

}  // namespace qx
