#pragma once

#include <memory>
#include <mutex>

#include "engine/base/bytes.h"

namespace google::protobuf {
class Message;
}

namespace qx {

// One of protoc's classes: a message that the client encodes or decodes itself.
using HostMessage = google::protobuf::Message;

// A packet from the server, or a change of the connection's status.
struct ReceivedMessageInfo {
  // Copies the body into the record's own storage, and decodes it if that is the client's job. Throws if it
  // does not decode.
  void Fill(int cmd_type_id, int cmd_id, ByteView body);

  int CmdTypeId = 0, CmdId = 0;
  Bytes Datas;
  const HostMessage* MessageObj = nullptr;  // Null unless the client decodes this message itself.

 private:
  // Kept for the record's next packet, which is most likely of the same kind and then allocates nothing.
  std::shared_ptr<HostMessage> decoded_;
};

class IReceivedByteMessageEventReceiver {
 public:
  virtual ~IReceivedByteMessageEventReceiver() = default;
  // The record is reused after the call.
  virtual void OnReceivedByteMessage(const ReceivedMessageInfo& info) = 0;
};

// Carries records from the socket thread to the main thread, and spare ones back. They travel in batches:
// with a lock for each record, the two threads spend a burst waking each other. Sessions share the queue,
// since one may outlive the subsystem.
class ReceiveQueue {
 public:
  using Batch = std::vector<std::unique_ptr<ReceivedMessageInfo>>;

  // Both empty the batch.
  void PushReceivedMessageInfo(Batch& records);
  void CacheMessageInfo(Batch& records);

  // Both add to the batch: all that has been received, in order; and at least one record to fill.
  void TakeReceivedMessageInfo(Batch& records);
  void GetCacheMessageInfo(Batch& records);

 private:
  std::mutex received_lock_, spare_lock_;
  Batch received_, spare_;
};

}  // namespace qx
