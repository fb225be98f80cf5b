#pragma once

#include "net/received_message.h"

namespace qx {

// The codec of the few messages that are too frequent to pass through the scripts.
class HostMessageSerializer {
 public:
  static constexpr int GetID(int cmd_type, int cmd_id) { return (cmd_type & 0xFF) << 8 | (cmd_id & 0xFF); }

  // Before the first session starts. A pair that is registered twice throws.
  template <class T>
  static void RegistDeserialize(int cmd_type, int cmd_id) {
    Register(GetID(cmd_type, cmd_id), T::default_instance());
  }

  // From any thread. Decodes into `result`, which is replaced unless it is of the right class. False for an
  // empty body, or a pair that is not registered. Required fields may be missing, but a malformed body
  // throws.
  static bool Deserialize(int cmd_type, int cmd_id, ByteView body, std::shared_ptr<HostMessage>& result);

  // The whole packet, valid until the same thread calls again. Required fields that are not set are
  // written as zero. Throws if its length does not fit the header.
  static std::span<uint8_t> Serialize(int cmd_type, int cmd_id, const HostMessage& message);

 private:
  static void Register(int id, const HostMessage& prototype);
};

}  // namespace qx
