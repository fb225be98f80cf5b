#pragma once

#include <memory>
#include <string>

#include "engine/base/bytes.h"

namespace qx {

// The bits of a protocol type. While connecting, each falls back to the next.
constexpr uint32_t kNativeReliableUdp = 4, kNativeTcp = 2, kHostTcp = 8;

// Told of a socket's events on the socket's thread, or on the caller's if a call fails at once.
class ISocketOwner {
 public:
  virtual ~ISocketOwner() = default;
  virtual uint32_t ProtoType() const = 0;
  virtual uint64_t ConnectKey() const = 0;

  virtual void SocketConnected() = 0;
  // May come more than once.
  virtual void SocketDisconnect(bool is_exception) = 0;
  // One chunk at a time, in order. An error ends the connection.
  virtual void SocketRecevied(ByteView bytes) = 0;
};

// One attempt to connect, and the connection that comes of it.
class SocketBase {
 public:
  virtual ~SocketBase() = default;
  virtual void Init(const std::string& ip, int port) = 0;
  // From any thread, any number of times.
  virtual void Close() = 0;
  // Never waits for the server: what the socket cannot take at once is written out later, in order. False
  // once the connection is over.
  virtual bool Send(ByteView bytes) = 0;
};

struct SocketHelper {
  // The address's first four bytes, shifted by port + 16. Throws unless the address is numeric.
  static uint64_t GetKey(const std::string& address, int port);
};

// TCP over IPv4. Its work in flight keeps the owner alive.
std::shared_ptr<SocketBase> MakeHostSocket(std::weak_ptr<ISocketOwner> owner);

}  // namespace qx
