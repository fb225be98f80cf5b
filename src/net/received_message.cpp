/*
 * Fills packet records and passes them between a received list and a spare list, each with a lock
 * of its own. Records move as pointers, so their buffers survive the round trip and serve later
 * packets.
 */
#include "net/received_message.h"

#include "net/host_message_serializer.h"

namespace qx {
namespace {

// More would leave records idle with a session while the queue makes new ones.
constexpr size_t kSparesAtOnce = 256;

// Keeps the order of what it moves: the last two of A, B, C arrive as B, C. The moved pointers are
// null, and the resize cuts them off.
void MoveLast(size_t count, ReceiveQueue::Batch& from, ReceiveQueue::Batch& to) {
  to.insert(to.end(), std::move_iterator(from.end() - count), std::move_iterator(from.end()));
  from.resize(from.size() - count);
}

}  // namespace

void ReceivedMessageInfo::Fill(int cmd_type_id, int cmd_id, ByteView body) {
  CmdTypeId = cmd_type_id;
  CmdId = cmd_id;
  // Set for each packet, so a reused record does not show its previous message.
  MessageObj =
      HostMessageSerializer::Deserialize(CmdTypeId, CmdId, body, decoded_) ? decoded_.get() : nullptr;
  Datas.assign(body.begin(), body.end());
}

void ReceiveQueue::PushReceivedMessageInfo(Batch& records) {
  const std::lock_guard lock(received_lock_);
  MoveLast(records.size(), records, received_);
}

void ReceiveQueue::TakeReceivedMessageInfo(Batch& records) {
  const std::lock_guard lock(received_lock_);
  MoveLast(received_.size(), received_, records);
}

void ReceiveQueue::CacheMessageInfo(Batch& records) {
  const std::lock_guard lock(spare_lock_);
  MoveLast(records.size(), records, spare_);
}

void ReceiveQueue::GetCacheMessageInfo(Batch& records) {
  const std::lock_guard lock(spare_lock_);
  if (spare_.empty()) return records.push_back(std::make_unique<ReceivedMessageInfo>());
  // Of 300 spares, 256 go out and 44 stay.
  MoveLast(std::min(spare_.size(), kSparesAtOnce), spare_, records);
}

}  // namespace qx
