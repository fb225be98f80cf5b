/*
 * Carries packets between TCP clients and the game, all on the one thread that runs the
 * io_context, so nothing here is locked. Incoming bytes pass through a connection's packet reader
 * to its handler and on to the game; answers are encrypted into a buffer and written out in turn.
 * A timer drives the game and checks for silent clients. A connection lives as long as a pending
 * read or write owns it, and its failing read is what tells the game that the peer has left.
 */
#include "sample/server/gateway.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/signal_set.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "engine/base/crypto.h"
#include "engine/base/error.h"
#include "net/transport/gateway.h"
#include "sample/server/game.h"

namespace qx::server {
namespace {

using asio::ip::tcp;

constexpr std::chrono::milliseconds kTick{100};
// Checked once a tick. A client is asked for a sign of life every 5 s and dropped after more than
// 30 s without a complete packet of any kind.
constexpr int64_t kKeepAliveInterval = 5'000, kSilenceLimit = 30'000;  // Milliseconds.
// Bytes. A client that falls this far behind is dropped.
constexpr size_t kMaxBacklog = 4 << 20;

// Must be owned by a shared_ptr before Start, since its handlers hold it through shared_from_this.
class Connection final : public Peer, public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Game& game) : socket_(std::move(socket)), game_(game) {}

  void Start() {
    asio::error_code ignored;
    // Small packets go out at once instead of being held back to be joined. A failure here costs
    // only speed.
    socket_.set_option(tcp::no_delay(true), ignored);
    std::memcpy(&keys_, SecureRandomBytes(sizeof keys_).data(), sizeof keys_);
    keys_.unDecode |= 1;  // Two zeros would mean no cipher.
    Write(NetGatePack::SerializeGate(SM_GATE_INIT_CRYPTO, keys_));
    // Only now, after the packet with the keys has been written, so that the client can read it;
    // everything later is encrypted. The reader also gets its key before the first read is
    // started.
    cipher_.Init(keys_.unDecode);
    NetGatePack::ReadFromSetUpReply(reader_, keys_.unEncode);
    Read();
  }

  void KeepAlive() {
    if (Now() - last_heard_ > kSilenceLimit) return Close();
    if (Now() - last_asked_ < kKeepAliveInterval) return;
    last_asked_ = Now();
    Write(NetGatePack::SerializeGate(SM_GATE_KEEPACTIVE, TSM_GATE_KEEPACTIVE{static_cast<uint32_t>(Now())}));
  }

  void SendBytes(CmdType type, int command, ByteView body) override {
    Bytes packet(kPacketHeadLength + body.size());
    Write(WritePacket(packet, static_cast<int>(type), command, body));
  }

  // The pending read then fails, and that tells the game, outside whatever it is doing now.
  void Close() override {
    // The failing read and write call Close again; closing a closed socket does nothing.
    asio::error_code ignored;
    socket_.close(ignored);
  }

 private:
  void Read() {
    // One read is pending at a time, so input_ is not overwritten while it is being fed to the
    // reader. The captured pointer keeps the connection alive; once no read follows, it can go.
    socket_.async_read_some(
        asio::buffer(input_), [self = shared_from_this()](asio::error_code error, size_t count) {
          const auto handle = [&](const TPACK_HEAD& head, ByteView body) { self->Handle(head, body); };
          if (!error && Guarded([&] { self->reader_.Feed({self->input_.data(), count}, handle); }))
            return self->Read();
          self->Close();
          self->game_.Leave(*self);
        });
  }

  // What a client sends before the keys reach it comes in plaintext, ahead of its reply to them: a player
  // still in the world when his connection came back tells of himself at once.
  void Handle(const TPACK_HEAD& head, ByteView body) {
    last_heard_ = Now();
    if (head.btCmdType != CMD_TYPE_GATE)
      return game_.Receive(*this, CmdType{head.btCmdType}, head.btCommand, body);
    // After the greeting, other gate packets have already done their work by renewing last_heard_.
    if (greeted_ || head.btCommand != CM_GATE_INIT_CRYPTO_RESULT) return;
    const auto echo = NetGatePack::DeserializeGate<TCM_GATE_INIT_CRYPTO_RESULT>(body);
    greeted_ = echo && echo->unDecode == keys_.unDecode && echo->unEncode == keys_.unEncode;
    // Thrown through the reader's Feed to the guard in Read, which closes the connection.
    if (!greeted_) throw Error("a client did not take the cipher's keys");
    game_.Greet(*this);
  }

  void Write(ByteView packet) {
    // Tested before the packet is added, so the backlog can pass the limit by one packet. Bytes
    // already being written are not counted.
    if (waiting_.size() > kMaxBacklog) return Close();
    waiting_.insert(waiting_.end(), packet.begin(), packet.end());
    // RC4 is a stream cipher: each byte must go through it once, in sending order. With 100 bytes
    // waiting and a packet of 30, only the last 30 are encrypted.
    cipher_.Works(std::span(waiting_).last(packet.size()));
    Flush();
  }

  void Flush() {
    // writing_ must stay untouched until its write ends, so new packets gather in waiting_. Three
    // packets queued meanwhile leave together in the next write. An empty writing_ means that no
    // write is under way.
    if (!writing_.empty() || waiting_.empty()) return;
    writing_.swap(waiting_);
    asio::async_write(socket_, asio::buffer(writing_),
                      [self = shared_from_this()](asio::error_code error, size_t) {
                        self->writing_.clear();
                        error ? self->Close() : self->Flush();
                      });
  }

  tcp::socket socket_;
  Game& game_;
  TSM_GATE_INIT_CRYPTO keys_{};
  RC4 cipher_;
  PacketReader reader_;
  std::array<uint8_t, 4096> input_;
  Bytes waiting_, writing_;
  bool greeted_ = false;
  // Starting from now keeps a new connection from counting as silent.
  int64_t last_heard_ = Now(), last_asked_ = Now();
};

class Gateway {
 public:
  // Taking the port happens here and throws on failure. The wait, the accept and the timer are
  // started before Run, which would return at once without pending work.
  explicit Gateway(uint16_t port) : acceptor_(context_, {asio::ip::make_address_v4(kAddress), port}) {
    signals_.async_wait([this](asio::error_code, int) { context_.stop(); });
    Accept();
    Tick();
  }

  // Asks the socket, so that port 0 gives the port really taken.
  int Port() const { return acceptor_.local_endpoint().port(); }
  void Run() { context_.run(); }

 private:
  void Accept() {
    acceptor_.async_accept([this](asio::error_code error, tcp::socket socket) {
      if (!error) {
        const auto connection = std::make_shared<Connection>(std::move(socket), game_);
        connections_.push_back(connection);
        connection->Start();
      }
      // Also after an error, so one failed accept does not end the listening.
      Accept();
    });
  }

  void Tick() {
    // Expired entries go first, so lock() below cannot give null. KeepAlive may close a socket,
    // but the failing read is handled later, not inside this loop.
    std::erase_if(connections_, [](const auto& connection) { return connection.expired(); });
    for (const auto& connection : connections_) connection.lock()->KeepAlive();
    game_.Tick();
    // Counted from the end of the work: a tick that takes 20 ms puts 120 ms between two starts.
    timer_.expires_after(kTick);
    timer_.async_wait([this](asio::error_code) { Tick(); });
  }

  // Declared before context_ and so destroyed after it, because handlers still pending there own
  // connections that refer to the game.
  Game game_;
  asio::io_context context_;
  tcp::acceptor acceptor_;
  asio::signal_set signals_{context_, SIGINT, SIGTERM};
  asio::steady_timer timer_{context_};
  std::vector<std::weak_ptr<Connection>> connections_;  // Their pending reads own them.
};

}  // namespace

void RunGateway(uint16_t port, FunctionRef<void(int)> on_listening) {
  Gateway gateway(port);
  // The port is already listening, so a client that connects before Run starts simply waits. An
  // exception from the callback closes the gateway.
  on_listening(gateway.Port());
  gateway.Run();
}

}  // namespace qx::server
