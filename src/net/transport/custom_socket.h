#pragma once

#include <mutex>

#include "net/transport/socket_base.h"

namespace qx {

// The functions of the library "native_net_client", which speaks TCP and reliable UDP. A client calls back
// from the library's own threads, and may be closed and destroyed from inside its callback.
struct NativeNetClient {
  enum ClientType_t { ClientType_TCP, ClientType_RUDP };
  enum ClientEvent_t { CltEvent_Connected, CltEvent_Disconnected, CltEvent_OnRecv };
  using ClientOnEventCallbackHandler = void (*)(void* handler, ClientEvent_t event, const void* data,
                                                int length);
  static constexpr int kNoClient = -1;

  void (*init_log)(const char* folder, const char* suffix);
  void (*uninit_log)();
  int (*client_create)(ClientType_t type, void* handler, ClientOnEventCallbackHandler callback);
  bool (*client_connect)(int client, const char* address, uint16_t port, bool is_ipv6);
  void (*client_send)(int client, const void* data, int length);
  void (*client_close)(int client);
  void (*client_destroy)(int client);
};

// A socket of that library. It is used only while NetSession::CloseRUDP is cleared, and without the library
// it fails to connect.
class CustomSocket final : public SocketBase, public std::enable_shared_from_this<CustomSocket> {
 public:
  explicit CustomSocket(std::weak_ptr<ISocketOwner> owner) : owner_(std::move(owner)) {}
  ~CustomSocket() override { Close(); }

  void Init(const std::string& ip, int port) override;
  void Close() override;
  bool Send(ByteView bytes) override;

  // Stands in for the library that would be loaded on first use.
  static void UseLibrary(const NativeNetClient& functions);
  // After the last socket has been closed.
  static void Uninit();
  static size_t ListeningCount();

 private:
  static void OnEvent(void* handler, NativeNetClient::ClientEvent_t event, const void* data, int length);
  bool Start(const ISocketOwner& owner, const std::string& ip, int port);

  const std::weak_ptr<ISocketOwner> owner_;
  uint64_t session_handle_ = 0;  // Its address names this socket in events.
  // Recursive, because the library may call back from inside a call.
  std::recursive_mutex client_lock_;
  int client_ = NativeNetClient::kNoClient;
  NativeNetClient library_{};
};

}  // namespace qx
