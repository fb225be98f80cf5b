#pragma once

#include <mutex>

#include "core/containers/linked_list.h"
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
  std::shared_ptr<const HostMessage> MessageObj;
};

class IReceivedByteMessageEventReceiver {
 public:
  virtual ~IReceivedByteMessageEventReceiver() = default;
  // The record is reused after the call.
  virtual void OnReceivedByteMessage(const ReceivedMessageInfo& info) = 0;
};

// Carries records from the socket thread to the main thread, and spare ones back. Sessions share it, since
// one may outlive the subsystem.
class ReceiveQueue {
 public:
  using Record = std::unique_ptr<ReceivedMessageInfo>;

  void PushReceivedMessageInfo(Record record);
  // Null if there is none.
  Record TakeReceivedMessageInfo();

  // A spare record, or else a new one.
  Record GetCacheMessageInfo();
  void CacheMessageInfo(Record record);

 private:
  std::mutex received_lock_, spare_lock_;
  FLinkedList<Record> received_, spare_;
};

}  // namespace qx
