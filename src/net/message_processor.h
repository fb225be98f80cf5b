#pragma once

#include "engine/base/callback.h"
#include "engine/reflection/type_info.h"
#include "net/received_message.h"

namespace qx {

// The main thread's handlers of the messages that the client decodes itself.
class MessageProcessor {
 public:
  // Either message may be missing.
  using MsgReceiver = Callback<void(const AnyRef& lua_message, const HostMessage* host_message)>;

  static MessageProcessor& Instance();
  static constexpr int64_t GetKey(int type_id, int cmd_id) { return int64_t{type_id} << 32 | cmd_id; }

  // Registers the decoders and their handlers, once in a process.
  void Init();
  // The first receiver of a pair stays.
  void Reg(int type_id, int cmd_id, MsgReceiver receiver);
  void Reset() { receivers_.clear(); }
  void ProcessorMsg(int type_id, int cmd_id, const AnyRef& lua_message, const HostMessage* host_message);

  // Target moves that reached a controller.
  static inline int s_iDebugCount = 0;

 private:
  std::unordered_map<int64_t, MsgReceiver> receivers_;
};

}  // namespace qx
