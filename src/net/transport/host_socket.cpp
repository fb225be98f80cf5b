#include <arpa/inet.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <thread>

#include "core/log_subsystem.h"
#include "engine/base/error.h"
#include "net/transport/socket_base.h"

namespace qx {
namespace {

using asio::ip::tcp;

// Bytes a read. A small buffer spends a burst's time in system calls.
constexpr size_t kReadSize = 16 * 1024;
// A server that takes none of the bytes waiting for it for this long counts as gone. Longer leaves the player
// in a game that no longer answers; much shorter ends connections that a slow network only holds up.
constexpr std::chrono::seconds kSendPatience{5};
// Bytes waiting to be written beyond which the server counts as gone, whatever the time: it bounds what a
// script that sends without end can hold in memory.
constexpr size_t kMostQueued = 64 << 20;
// A read or a write that fails for want of system buffers is tried again after this, instead of at once and
// for ever.
constexpr std::chrono::milliseconds kRetryDelay{50};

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
    stall_.cancel();
    retry_.cancel();
    write_retry_.cancel();
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }

  // Writes what the socket takes at once, and leaves the rest to the socket thread, so that the frame never
  // waits for the server. Bytes leave in the order of the calls.
  bool Send(ByteView bytes) override {
    {
      std::unique_lock lock(lock_);
      if (closed_) return false;
      asio::error_code error;
      if (writing_.empty())
        bytes = bytes.subspan(socket_.write_some(asio::buffer(bytes.data(), bytes.size()), error));
      if (bytes.empty()) return true;
      const size_t waiting = writing_.size() - written_ + queued_.size();
      if ((!error || IsTransient(error)) && waiting + bytes.size() <= kMostQueued) {
        Bytes& into = writing_.empty() ? writing_ : queued_;
        into.insert(into.end(), bytes.begin(), bytes.end());
        if (&into == &writing_) {
          last_progress_ = std::chrono::steady_clock::now();
          WriteQueued();
        }
        return true;
      }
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
    if (error) return ReceiveLater(owner);
    try {
      owner->SocketRecevied({buffer_.data(), count});
    } catch (const std::exception& failure) {
      return Fail(*owner, failure);
    }
    Receive(owner);
  }

  void ReceiveLater(const Owner& owner) {
    const std::lock_guard lock(lock_);
    if (closed_) return;
    retry_.expires_after(kRetryDelay);
    retry_.async_wait([self = shared_from_this(), owner](const asio::error_code& error) {
      if (!error) self->Receive(owner);
    });
  }

  // Under the lock, with writing_ just filled. While bytes wait, the stall timer watches for progress.
  void WriteQueued() {
    socket_.async_write_some(asio::buffer(writing_.data() + written_, writing_.size() - written_),
                             [self = shared_from_this()](const asio::error_code& error, size_t count) {
                               self->OnWritten(error, count);
                             });
    if (!stall_armed_) WatchForStall(kSendPatience);
  }

  void OnWritten(const asio::error_code& error, size_t count) {
    {
      const std::lock_guard lock(lock_);
      if (closed_) return;
      if (!error || IsTransient(error)) {
        // Only bytes that leave count as progress: a lasting want of buffers must end in the stall.
        if (count > 0) last_progress_ = std::chrono::steady_clock::now();
        written_ += count;
        if (written_ == writing_.size()) {
          writing_.clear();
          written_ = 0;
          std::swap(writing_, queued_);
        }
        if (writing_.empty()) return;
        if (error) return WriteLater();
        WriteQueued();
        return;
      }
    }
    if (const Owner owner = owner_.lock()) owner->SocketDisconnect(true);
  }

  // Under the lock, after a write that failed for want of buffers.
  void WriteLater() {
    write_retry_.expires_after(kRetryDelay);
    write_retry_.async_wait([self = shared_from_this()](const asio::error_code& error) {
      if (error) return;
      const std::lock_guard lock(self->lock_);
      if (!self->closed_ && !self->writing_.empty()) self->WriteQueued();
    });
  }

  void WatchForStall(std::chrono::steady_clock::duration wait) {
    stall_armed_ = true;
    stall_.expires_after(wait);
    stall_.async_wait([self = shared_from_this()](const asio::error_code& error) {
      if (!error) self->OnStallWatch();
    });
  }

  void OnStallWatch() {
    {
      const std::lock_guard lock(lock_);
      stall_armed_ = false;
      if (closed_ || writing_.empty()) return;
      const auto since = std::chrono::steady_clock::now() - last_progress_;
      if (since < kSendPatience) return WatchForStall(kSendPatience - since);
    }
    LogSubsystem::LogWarning("The server has taken nothing for {} s, so the connection counts as lost",
                             kSendPatience.count());
    if (const Owner owner = owner_.lock()) owner->SocketDisconnect(true);
  }

  const std::weak_ptr<ISocketOwner> owner_;
  std::mutex lock_;  // Around every use of the socket, and never around a call to the owner.
  tcp::socket socket_{SocketContext()};
  bool closed_ = false;
  std::array<uint8_t, kReadSize> buffer_;
  asio::steady_timer retry_{SocketContext()}, write_retry_{SocketContext()};
  // writing_ is in flight from written_ on; queued_ goes out after it.
  Bytes writing_, queued_;
  size_t written_ = 0;
  asio::steady_timer stall_{SocketContext()};
  bool stall_armed_ = false;
  std::chrono::steady_clock::time_point last_progress_;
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
