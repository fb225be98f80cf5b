#include <arpa/inet.h>
#include <poll.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <thread>

#include "core/log_subsystem.h"
#include "engine/base/error.h"
#include "net/transport/socket_base.h"

namespace qx {
namespace {

using asio::ip::tcp;

// Bytes a read. A small buffer spends a burst's time in system calls.
constexpr size_t kReadSize = 16 * 1024;
// A send blocks the frame, so a server that takes nothing for this long counts as gone.
constexpr std::chrono::seconds kSendPatience{5};
// Milliseconds between a blocked send's looks at whether the socket has been closed.
constexpr int kSendPollInterval = 20;

// Served by the one socket thread. It is never destroyed, since a socket may outlive any static object.
asio::io_context& SocketContext() {
  static asio::io_context& context = *new asio::io_context;
  static struct Thread {
    ~Thread() {
      context.stop();
      thread.join();
    }
    std::thread thread{[] {
      const auto keep_running = asio::make_work_guard(context);
      context.run();
    }};
  } thread;
  return context;
}

bool IsTransient(const asio::error_code& error) {
  return error == asio::error::would_block || error == asio::error::interrupted ||
         error == asio::error::no_buffer_space;
}

class HostSocket final : public SocketBase, public std::enable_shared_from_this<HostSocket> {
 public:
  explicit HostSocket(std::weak_ptr<ISocketOwner> owner) : owner_(std::move(owner)) {}

  void Init(const std::string& ip, int port) override {
    const Owner owner = owner_.lock();
    try {
      if (!std::in_range<uint16_t>(port)) throw Error("there is no port {}", port);
      Connect({asio::ip::make_address_v4(ip), static_cast<uint16_t>(port)}, owner);
    } catch (const std::exception& error) {
      Fail(*owner, error);
    }
  }

  void Close() override {
    const std::lock_guard lock(lock_);
    closed_ = true;
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }

  bool Send(ByteView bytes) override {
    auto last_progress = std::chrono::steady_clock::now();
    while (true) {
      asio::error_code error;
      std::unique_lock lock(lock_);
      bytes = bytes.subspan(socket_.write_some(asio::buffer(bytes.data(), bytes.size()), error));
      pollfd writable{socket_.native_handle(), POLLOUT};
      lock.unlock();

      if (bytes.empty()) return true;
      const auto now = std::chrono::steady_clock::now();
      if (!error) last_progress = now;
      if (error && (!IsTransient(error) || now - last_progress > kSendPatience)) break;
      poll(&writable, 1, kSendPollInterval);
    }
    if (const Owner owner = owner_.lock()) owner->SocketDisconnect(true);
    return false;
  }

 private:
  using Owner = std::shared_ptr<ISocketOwner>;

  static void Fail(ISocketOwner& owner, const std::exception& error) {
    LogSubsystem::LogWarning(" Exception in NetSession OnReceive {}", error.what());
    owner.SocketDisconnect(true);
  }

  void Connect(const tcp::endpoint& server, const Owner& owner) {
    const std::lock_guard lock(lock_);
    if (closed_) return;
    socket_.open(tcp::v4());
    socket_.set_option(tcp::no_delay(true));
    socket_.set_option(tcp::socket::keep_alive(true));
    socket_.non_blocking(true);
    socket_.async_connect(server, [self = shared_from_this(), owner](const asio::error_code& error) {
      if (error) return owner->SocketDisconnect(true);
      owner->SocketConnected();
      self->Receive(owner);
    });
  }

  void Receive(const Owner& owner) {
    const std::lock_guard lock(lock_);
    socket_.async_read_some(asio::buffer(buffer_),
                            [self = shared_from_this(), owner](const asio::error_code& error, size_t count) {
                              self->OnReceive(owner, error, count);
                            });
  }

  void OnReceive(const Owner& owner, const asio::error_code& error, size_t count) {
    if (error == asio::error::connection_reset)
      LogSubsystem::LogWarning("[SocketException Error] 2. Receive Data Failed...\n{}", error.message());
    if (error && !IsTransient(error)) return owner->SocketDisconnect(true);
    try {
      owner->SocketRecevied({buffer_.data(), count});
    } catch (const std::exception& failure) {
      return Fail(*owner, failure);
    }
    Receive(owner);
  }

  const std::weak_ptr<ISocketOwner> owner_;
  std::mutex lock_;  // Around every use of the socket, and never around a call to the owner.
  tcp::socket socket_{SocketContext()};
  bool closed_ = false;
  std::array<uint8_t, kReadSize> buffer_;
};

}  // namespace

std::shared_ptr<SocketBase> MakeHostSocket(std::weak_ptr<ISocketOwner> owner) {
  return std::make_shared<HostSocket>(std::move(owner));
}

uint64_t SocketHelper::GetKey(const std::string& address, int port) {
  uint32_t words[4];
  if (inet_pton(AF_INET, address.c_str(), words) != 1 && inet_pton(AF_INET6, address.c_str(), words) != 1)
    throw Error("\"{}\" is not a numeric address", address);
  return uint64_t{words[0]} << ((port + 16) & 63);
}

}  // namespace qx
