/*
 * Runs a connection through a native library, loaded on first use, and passes its events on to the
 * socket's owner. The library knows a socket only by the address of its session_handle_, which
 * OnEvent looks up in a table of weak pointers, so a late event for a closed socket finds nothing.
 * One lock guards the library and the table, another the client of each socket. A callback from
 * inside a library call may take the shared lock while the client lock is held, so the two must
 * not be nested the other way round.
 */
#include "net/transport/custom_socket.h"

#include <dlfcn.h>

#include "engine/base/error.h"

namespace qx {
namespace {

constexpr const char* kLibraryFile = "libnative_net_client.so";

struct Shared {
  std::mutex lock;
  std::optional<NativeNetClient> library;
  void* module = nullptr;
  bool started = false;
  // Weak, so that an entry does not keep its socket alive.
  std::unordered_map<void*, std::weak_ptr<CustomSocket>> listening;
};

Shared& TheShared() {
  // Never deleted, because library threads and late destructors may still need the lock at exit.
  static Shared& shared = *new Shared;
  return shared;
}

std::optional<NativeNetClient> FunctionsOf(void* module) {
  const auto find = [&]<class Function>(Function& function, const char* name) {
    return (function = reinterpret_cast<Function>(dlsym(module, name))) != nullptr;
  };
  NativeNetClient table;
  // All or nothing: one missing function gives an empty result, so callers need not test single
  // pointers.
  const bool whole = find(table.init_log, "init_log") && find(table.uninit_log, "uninit_log") &&
                     find(table.client_create, "client_create") &&
                     find(table.client_connect, "client_connect") && find(table.client_send, "client_send") &&
                     find(table.client_close, "client_close") && find(table.client_destroy, "client_destroy");
  return whole ? std::optional(table) : std::nullopt;
}

std::optional<NativeNetClient> StartLibrary() {
  Shared& shared = TheShared();
  const std::lock_guard lock(shared.lock);
  // A failed dlopen is tried again at the next connect. A module that lacks a function stays
  // loaded and is not tried again until Uninit. Functions from UseLibrary prevent the load.
  if (!shared.library && !shared.module && (shared.module = dlopen(kLibraryFile, RTLD_NOW)))
    shared.library = FunctionsOf(shared.module);
  if (shared.library && !std::exchange(shared.started, true))
    shared.library->init_log(std::filesystem::temp_directory_path().c_str(), ".log");
  // A copy, so that the caller can use the functions without the shared lock.
  return shared.library;
}

}  // namespace

void CustomSocket::Init(const std::string& ip, int port) {
  const std::shared_ptr<ISocketOwner> owner = owner_.lock();
  if (!Start(*owner, ip, port)) owner->SocketDisconnect(false);
}

bool CustomSocket::Start(const ISocketOwner& owner, const std::string& ip, int port) {
  const std::optional<NativeNetClient> library = StartLibrary();
  // The cast further down would wrap a port that is out of range: 70000 would become 4464.
  if (!library || !std::in_range<uint16_t>(port)) return false;
  {
    const std::lock_guard lock(TheShared().lock);
    // Listed before the client exists, because events may come as soon as it does. The socket must
    // already belong to a shared_ptr, or weak_from_this gives an empty pointer.
    TheShared().listening[&session_handle_] = weak_from_this();
  }
  const std::lock_guard lock(client_lock_);
  library_ = *library;
  session_handle_ = owner.ConnectKey();
  const bool reliable_udp = owner.ProtoType() & kNativeReliableUdp;
  client_ = library_.client_create(
      reliable_udp ? NativeNetClient::ClientType_RUDP : NativeNetClient::ClientType_TCP, &session_handle_,
      OnEvent);
  // After a failed connect client_ keeps its number, and Close destroys the client.
  return client_ != NativeNetClient::kNoClient &&
         library_.client_connect(client_, ip.c_str(), static_cast<uint16_t>(port), false);
}

void CustomSocket::OnEvent(void* handler, NativeNetClient::ClientEvent_t event, const void* data,
                           int length) {
  // Holds the socket through the callback, even if its owner lets go of it meanwhile. The shared
  // lock is released before the owner is called, since the owner may close the socket and Close
  // takes that lock.
  std::shared_ptr<CustomSocket> socket;
  {
    const std::lock_guard lock(TheShared().lock);
    const auto found = TheShared().listening.find(handler);
    if (found != TheShared().listening.end()) socket = found->second.lock();
  }
  const std::shared_ptr<ISocketOwner> owner = socket ? socket->owner_.lock() : nullptr;
  if (!owner) return;
  if (event == NativeNetClient::CltEvent_Connected) return owner->SocketConnected();
  if (event == NativeNetClient::CltEvent_Disconnected) return owner->SocketDisconnect(false);
  // A negative length would turn into a huge size in the view.
  if (event != NativeNetClient::CltEvent_OnRecv || length <= 0) return;
  // An error must not unwind through the library.
  const ByteView bytes(static_cast<const uint8_t*>(data), length);
  if (!Guarded([&] { owner->SocketRecevied(bytes); })) owner->SocketDisconnect(true);
}

bool CustomSocket::Send(ByteView bytes) {
  const std::lock_guard lock(client_lock_);
  if (client_ == NativeNetClient::kNoClient) return false;
  library_.client_send(client_, bytes.data(), static_cast<int>(bytes.size()));
  // Means only that the library was given the bytes, as client_send reports nothing.
  return true;
}

void CustomSocket::Close() {
  {
    const std::lock_guard lock(TheShared().lock);
    // Goes first, so that no further event finds the socket while its client is being closed.
    TheShared().listening.erase(&session_handle_);
  }
  std::unique_lock lock(client_lock_);
  // Only one caller gets the number, so a second Close, such as the destructor's, does nothing to
  // the client.
  const int client = std::exchange(client_, NativeNetClient::kNoClient);
  // The library may wait for a callback to end, and that callback for this lock.
  lock.unlock();
  if (client == NativeNetClient::kNoClient) return;
  library_.client_close(client);
  library_.client_destroy(client);
}

void CustomSocket::UseLibrary(const NativeNetClient& functions) {
  const std::lock_guard lock(TheShared().lock);
  TheShared().library = functions;
}

void CustomSocket::Uninit() {
  Shared& shared = TheShared();
  const std::lock_guard lock(shared.lock);
  // `started` is set only when a library is in place, so the pointer is valid here. The log must
  // end before dlclose unmaps its code; sockets hold copies of the same functions, which is why
  // they must be closed by then.
  if (std::exchange(shared.started, false)) shared.library->uninit_log();
  shared.library.reset();
  if (shared.module) dlclose(std::exchange(shared.module, nullptr));
}

size_t CustomSocket::ListeningCount() {
  const std::lock_guard lock(TheShared().lock);
  return TheShared().listening.size();
}

}  // namespace qx
