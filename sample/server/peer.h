#pragma once

#include "engine/base/bytes.h"
#include "engine/base/error.h"
#include "protocol/cmd_type.fwd.h"

namespace qx::server {

using ProtoCmdType::CmdType;

// Server time, in milliseconds. It never jumps.
int64_t Now();

// A client's connection, as the game sees it.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void SendBytes(CmdType type, int command, ByteView body = {}) = 0;
  virtual void Close() = 0;

  void Send(CmdType type, int command, const auto& message) {
    SendBytes(type, command, AsBytes(message.SerializePartialAsString()));
  }
};

// A malformed body throws, which ends its sender's connection.
template <class Message>
Message Parse(ByteView body) {
  Message message;
  if (!message.ParsePartialFromArray(body.data(), static_cast<int>(body.size())))
    throw Error("malformed {}", message.GetTypeName());
  return message;
}

}  // namespace qx::server
