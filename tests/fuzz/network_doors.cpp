// The doors through which the game server and the launcher speak.
#include <functional>

#include "avatar/model_info.h"
#include "core/flow/launcher_reply.h"
#include "engine/lua/state.h"
#include "engine/lua/value.h"
#include "net/connect_info.h"
#include "net/net_subsystem.h"
#include "net/transport/custom_socket.h"
#include "net/transport/net_session.h"
#include "resources/cdn/formats/cdn_url_data.h"
#include "tests/fuzz/client.h"
#include "tests/fuzz/doors.h"
#include "tests/support/folders.h"
#include "units/sync/unit_sync_controller.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"

namespace qx::fuzz {
namespace {

// Stands where the native socket library would, so that the server's bytes come in as they would from a
// socket, on the thread that is the socket's, and what the client answers goes nowhere.
struct Wire {
  Wire() {
    using Native = NativeNetClient;
    CustomSocket::UseLibrary({
        .init_log = [](const char*, const char*) {},
        .uninit_log = [] {},
        .client_create =
            [](Native::ClientType_t, void* handler, Native::ClientOnEventCallbackHandler callback) {
              Instance().raise = [=](Native::ClientEvent_t event, ByteView bytes) {
                callback(handler, event, bytes.data(), static_cast<int>(bytes.size()));
              };
              return 1;
            },
        .client_connect = [](int, const char*, uint16_t, bool) { return true; },
        .client_send = [](int, const void*, int) {},
        .client_close = [](int) {},
        .client_destroy = [](int) {},
    });
    NetSession::CloseRUDP = 0;
  }
  static Wire& Instance() {
    static Wire& wire = *new Wire;
    return wire;
  }
  std::function<void(NativeNetClient::ClientEvent_t, ByteView)> raise;
};

// Makes the network hand every record on, as it does once the scripts listen.
struct Listener : IReceivedByteMessageEventReceiver {
  void OnReceivedByteMessage(const ReceivedMessageInfo&) override {}
};

struct Network {
  Network() {
    net.Init();
    net.AddByteMessageReceiver(listener);
    // The first three units that the sample's server makes are in the world, so that the moves, state changes
    // and syncs that name them reach their handlers instead of being dropped for want of a unit.
    const CreateUnitModelInfoCollection no_models;
    for (uint64_t id = uint64_t{1} << 63 | 1; id <= (uint64_t{1} << 63 | 3); ++id) {
      UnitBase* unit = UnitManager::Instance().CreateUnit(std::to_string(id), id, UnitTypeDefine::WorldUnit,
                                                          kZero, kZero, 0, &no_models);
      if (!unit) throw std::logic_error("the packets' door could not make its units");
      unit->InitStateMap();
      unit->GetController<UnitSyncController>(true);
    }
  }
  NetSubsystem net;
  Listener listener;
};

}  // namespace

void Packets(ByteView input) {
  EnterClient();
  Wire& wire = Wire::Instance();
  static Network& network = *new Network;
  ConnectInfoCollection endpoints;
  endpoints.Add("127.0.0.1", 8000, kNativeReliableUdp);
  network.net.Connect(endpoints);
  wire.raise(NativeNetClient::CltEvent_Connected, {});
  if (!input.empty()) wire.raise(NativeNetClient::CltEvent_OnRecv, input);
  // The records go to the message processor in the frame, where an error ends only its own record.
  while (Refused([&] { network.net.Update(); })) {
  }
  network.net.Disconnect(false);
  network.net.Update();
}

namespace {

// The scripts' codec over the client's schema, as the sample's scripts use it.
struct Codec {
  Codec()
      : scripts([](std::string_view name) -> std::optional<std::string> {
          std::string path(name);
          std::ranges::replace(path, '.', '/');
          const Path file = SourceFolder() / "sample/scripts" / (path + ".lua");
          if (!std::filesystem::exists(file)) return std::nullopt;
          return std::string(AsText(ReadFile(file)));
        }) {
    // The schema as the build describes it for the scripts, and the server's commands and their messages by
    // the rule of the scripts' connection.
    const Bytes schema = ReadFile(BuildFolder() / "sample/schema/Network/Schema.bytes");
    scripts
        .Run(R"(return function(schema)
      ProtoBuffDescriber = {GetDescribe = function() return schema end}
      local Codec = require('Network.Codec')
      local incoming = {}
      local function AddFamily(family, typeId)
        local package = Codec.PackageOf("PROTO_" .. family)
        for name, id in pairs(pb.enum(package .. ".SVR_CMD") or {}) do
          if pb.fields(package .. ".T" .. name) then incoming[typeId * 256 + id] = package .. ".T" .. name end
        end
      end
      for name, typeId in pairs(pb.enum("qx.ProtoCmdType.CMD_TYPE")) do AddFamily(name:sub(#"CMD_TYPE_" + 1), typeId) end
      AddFamily("PING_PONG", pb.enum("qx.ProtoPingPong.CMD_TYPE").PROTO_PING_PONG)
      function Decode(typeId, id, body)
        local name = incoming[typeId * 256 + id]
        if name then return Codec.Encode(Codec.Decode(name, body)) end
      end
      -- Each message once, and the other libraries that a script may touch.
      function WarmUp()
        for _, name in pairs(incoming) do Codec.Encode(Codec.Decode(name, "")) end
        cjson.encode({})
      end
    end)")
        .Call(std::string(AsText(schema)));
    decode = scripts.Global("Decode");
    warm_up = scripts.Global("WarmUp");
  }
  lua::State scripts;
  lua::Value decode, warm_up, collect = scripts.Global("collectgarbage");
};

}  // namespace

void Messages(ByteView input) {
  EnterClient();
  static Codec& codec = []() -> Codec& {
    Codec* made = nullptr;
    // What the schema and each message's first use make is the codec's for good.
    OutOfLeakSight([&] {
      made = new Codec;
      made->warm_up.Call();
    });
    return *made;
  }();
  if (input.size() < 2) return;
  Refused([&] { codec.decode.Call(int{input[0]}, int{input[1]}, AsText(input.subspan(2))); });
  // What the scripts dropped is freed, so that only what the input lost is left over.
  codec.collect.Call();
}

void Launcher(ByteView input) {
  EnterClient();
  Refused([&] {
    std::optional<TextMap<std::string>> parameters = LauncherParameters(std::string(AsText(input)));
    if (parameters) LauncherUpdateUrls(*parameters);
  });
}

}  // namespace qx::fuzz
