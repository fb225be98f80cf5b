/*
 * Serves inspection requests over TCP from within the frame. RemoteDebugServerFactory sets the
 * default ports and adds a RemoteDebugServer, whose OnEnable opens a listener and a UDP beacon for
 * discovery. While it listens, an Update accepts at most one peer, answers at most one discovery
 * datagram and lets every Peer take one step: send, answer or read. A Peer that reports false is
 * removed, which closes its socket. The factory also keeps the list of persistent objects that the
 * inspection's listing shows.
 */
#include "core/debug/remote_debug_server.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <list>

#include "core/debug/inspection.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

constexpr size_t kMostPeers = 4, kLongestRequest = 64 * 1024;

auto& persistent_objects = *new std::vector<Handle<SceneObject>>;

// Owns the descriptor and closes it once. It can be neither copied nor moved, so peers live in a
// std::list, which builds them in place.
struct Socket {
  explicit Socket(int descriptor) : id(descriptor) {}
  Socket(const Socket&) = delete;
  ~Socket() {
    if (id >= 0) close(id);
  }
  const int id;
};

// A request a line, and an answer a line. Nothing blocks, so all of it runs within the frame.
class Peer {
 public:
  explicit Peer(int descriptor) : socket_(descriptor) {}

  // False once it has gone, or has sent something other than JSON, such as a web page's request.
  bool Serve() {
    // Unsent bytes come first, then a complete line already received, and only then a read. A
    // short request thus takes at least three calls: one to read, one to answer, one to send.
    if (!unsent_.empty()) return Send();
    if (const size_t end = received_.find('\n'); end != received_.npos) return Answer(end);
    char bytes[4096];
    const ssize_t count = recv(socket_.id, bytes, sizeof bytes, 0);
    if (count <= 0) return count < 0 && errno == EAGAIN;
    // Reads happen only while no complete line is waiting, so for a peer that is kept the buffer
    // stays within 65536 bytes.
    return received_.append(bytes, count).size() <= kLongestRequest;
  }

 private:
  bool Answer(size_t line_end) {
    if (!received_.starts_with('{')) return false;
    try {
      unsent_ = AnswerInspection(Json::Parse(received_.substr(0, line_end))).Dump() + "\n";
    } catch (const std::exception& error) {
      unsent_ = Json(Json::Object{{"error", error.what()}}).Dump() + "\n";
    }
    received_.erase(0, line_end + 1);
    return true;
  }

  bool Send() {
    // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE. After a partial
    // send the rest is kept: 3000 of 10000 bytes sent leaves 7000 for the next frame.
    const ssize_t count = send(socket_.id, unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
    if (count > 0) unsent_.erase(0, count);
    return count >= 0 || errno == EAGAIN;
  }

  Socket socket_;
  std::string received_, unsent_;
};

// It checks no peer, so it listens on loopback unless a setting names another address.
class RemoteDebugServer : public Component {
 public:
  static inline int default_port = 0, default_broadcast_port = 0;

  void OnEnable() override {
    const std::string address = Device::Setting("inspector_address", "127.0.0.1");
    port_ = Device::NumberSetting("inspector_port", default_port);
    if (Open(listener_, SOCK_STREAM, address, port_) && listen(listener_->id, kMostPeers) == 0) {
      Log::Info("The inspector listens on {}:{}", address, port_);
      Open(beacon_, SOCK_DGRAM, address, default_broadcast_port);
    } else {
      Log::Warning("The inspector cannot listen on {}:{}", address, port_);
    }
  }

  void OnDisable() override {
    listener_.reset();
    beacon_.reset();
  }

  void Update() override {
    if (!listener_) return;
    if (peers_.size() < kMostPeers) {
      // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is
      // asked for again.
      const int peer = accept4(listener_->id, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (peer >= 0) peers_.emplace_back(peer);
    }
    if (beacon_) AnswerDiscovery();
    peers_.remove_if([](Peer& peer) { return !peer.Serve(); });
  }

 private:
  static bool Open(std::optional<Socket>& opened, int kind, const std::string& address, int port) {
    sockaddr_in place{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    // If no socket can be made, the id is -1; bind then fails too, and the reset has nothing to
    // close.
    const int id = opened.emplace(socket(AF_INET, kind | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)).id, on = 1;
    setsockopt(id, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool bound = inet_pton(AF_INET, address.c_str(), &place.sin_addr) == 1 &&
                       bind(id, reinterpret_cast<sockaddr*>(&place), sizeof place) == 0;
    if (!bound) opened.reset();
    return bound;
  }

  // A datagram that begins with "?" is answered with the port.
  void AnswerDiscovery() {
    sockaddr sender;
    socklen_t size = sizeof sender;
    char question;
    // Reading one byte discards the rest of the datagram.
    if (recvfrom(beacon_->id, &question, 1, 0, &sender, &size) != 1 || question != '?') return;
    const std::string answer = std::to_string(port_);
    sendto(beacon_->id, answer.data(), answer.size(), 0, &sender, size);
  }

  int port_ = 0;
  std::optional<Socket> listener_, beacon_;
  std::list<Peer> peers_;
};

}  // namespace

QX_TYPE(RemoteDebugComp, Component) {}
QX_TYPE(RemoteDebugServerFactory, Component) {
  type.Field("ServerPort", &RemoteDebugServerFactory::ServerPort);
  type.Field("BroadcastPort", &RemoteDebugServerFactory::BroadcastPort);
}

const std::vector<Handle<SceneObject>>& RemoteDebugServerFactory::PersistentObjects() {
  // Drops the handles whose object is gone before the list is used.
  std::erase(persistent_objects, nullptr);
  return persistent_objects;
}

void RemoteDebugServerFactory::AddPersistentObject(Handle<SceneObject> object) {
  if (object && std::ranges::count(PersistentObjects(), object) == 0) persistent_objects.push_back(object);
}

void RemoteDebugServerFactory::RemovePersistentObject(Handle<SceneObject> object) {
  std::erase(persistent_objects, object);
}

void RemoteDebugServerFactory::OnCreate() {
  // With a server already in the scene, a further factory removes its own object.
  if (Scenes::FindComponent<RemoteDebugServer>()) return Object().Destroy();
  // Set before the component is added, as its OnEnable reads them. A port of 0 means the default
  // one.
  RemoteDebugServer::default_port = ServerPort != 0 ? ServerPort : kDefaultPort;
  RemoteDebugServer::default_broadcast_port = BroadcastPort != 0 ? BroadcastPort : kDefaultPort;
  Object().AddComponent<RemoteDebugServer>();
}

}  // namespace qx
