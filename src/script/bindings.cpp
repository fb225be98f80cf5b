/*
 * Builds the class tables through which scripts reach the host. RegisterScript runs the binding
 * groups and then adds the kernel, loader and animation classes itself. Most entries point
 * straight at a host function, while small adapters here cover calls that need a subsystem lookup,
 * a warning or a look at the raw script stack. The strings are the names that scripts call by, so
 * changing one breaks its callers.
 */
#include "core/game_manager.h"
#include "engine/assets/asset.h"
#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "engine/lua/binder.h"
#include "net/connect_info.h"
#include "net/net_subsystem.h"
#include "resources/ordinal_resource_loader.h"
#include "script/custom_functions.h"
#include "script/lua_game_scene_switcher.h"
#include "script/lua_resource_loader.h"
#include "script/lua_ui_animation_player.h"
#include "script/proxies/entry_proxies.h"
#include "script/proxies/web_request_proxy.h"
#include "script/unit_monitors.h"
#include "ui/anim/ui_animation_controller.h"
#include "units/unit_base.h"

namespace qx {
namespace {

// Classes that are nothing but names for the scripts.
struct LuaEventIdMaker {};
struct Host2LuaCommonExtend {};
struct LuaNetworkInterface {};

// Lets a script ask whether a host object is still usable, since a reference to a destroyed asset
// is not nil to the script itself.
int CheckHostIsNil(lua::Stack& stack) {
  const AnyRef* object = stack.RefAt(1);
  // Without a host reference in the first place only a real nil counts, so a number or a table
  // answers false.
  if (!object) return stack.Push(stack.TypeAt(1) == lua::Type::Nil);
  const Asset* asset = object->As<Asset>();
  return stack.Push(!*object || (asset && asset->IsDestroyed()));
}

// The class table stands for the container itself, so the map can be handed to any host function that wants
// one.
template <class Map>
void BindMap(std::string_view name) {
  // The factory makes a new map for each construction, held by a shared pointer.
  lua::Module(name).New([] { return std::make_shared<Map>(); });
}

// The subsystem's operation, if there is a subsystem yet.
template <class Result, class... Args>
auto OnNet(Result (NetSubsystem::*operation)(Args...)) {
  // The subsystem is looked up on each call and not when binding, so the functions can be
  // registered before it exists. Until then a call does nothing. The operation's result is
  // dropped, so the script gets no answer either way.
  return [operation](Args... args) {
    if (auto* net = GameManager::GetSubsystem<NetSubsystem>()) (net->*operation)(args...);
  };
}

void BindUtilities() {
  lua::Class<LuaEventIdMaker>("LuaEventIdMaker").New<>().Static("EventId", NewGuid);
  lua::Class<Host2LuaCommonExtend>("Host2LuaCommonExtend").New<>().Static("CheckHostIsNil", CheckHostIsNil);
  BindMap<OrderedMap<int, int>>("LuaIntIntDic");
  BindMap<OrderedMap<int, std::string>>("LuaIntStringDic");
}

// Scripts seldom look at the answer, so a packet that does not go out is told of here as well.
bool SendForScripts(int type_id, int cmd_id, ByteView body) {
  auto* net = GameManager::GetSubsystem<NetSubsystem>();
  // A missing subsystem and a refused send both end as false, so they share the warning below and
  // the script sees no difference.
  const bool sent = net && net->SendBytes(type_id, cmd_id, body);
  if (!sent)
    Log::Warning("The packet ({}, {}) was not sent: the game server is not connected", type_id, cmd_id);
  return sent;
}

void BindNetwork() {
  // Send has its own function because OnNet would drop the result that scripts may want to check.
  lua::Class<LuaNetworkInterface>("LuaNetworkInterface")
      .New<>()
      .Static("Connect", OnNet(&NetSubsystem::Connect))
      .Static("Disconnect", OnNet(&NetSubsystem::Disconnect))
      .Static("Send", SendForScripts)
      .Static("OnReceived", OnNet(&NetSubsystem::OnReceivedLuaMessage));
  lua::Class<LuaWebRequest>("LuaWebRequest")
      .New<>()
      .Static("ReqeustTextContent", &LuaWebRequest::ReqeustTextContent);
}

void BindUnitMonitors() {
  // Init and Destroy are called on the class, Notify and UnitTypeFilter on a monitor object.
  lua::Class<LuaUnitOnChangeMonitor>("LuaUnitOnChangeMonitor")
      .New<>()
      .Static("Init", &LuaUnitOnChangeMonitor::Init)
      .Static("Destroy", &LuaUnitOnChangeMonitor::Destroy)
      .Method("Notify", &LuaUnitOnChangeMonitor::Notify)
      .Method("UnitTypeFilter", &LuaUnitOnChangeMonitor::UnitTypeFilter);
  lua::Class<LuaAroundUnitMonitor>("LuaAroundUnitMonitor")
      .New<>()
      .Static("AddAroundUnitMonitor", &LuaAroundUnitMonitor::AddAroundUnitMonitor)
      .Static("Destroy", &LuaAroundUnitMonitor::Destroy)
      .Static("Clear", &LuaAroundUnitMonitor::Clear);
}

}  // namespace

// Adds everything the scripts can call from the host; a new binding group has to be called from
// here to be visible to them.
void RegisterScript() {
  BindCustomFunctions();
  BindUtilities();
  BindNetwork();
  BindUnitMonitors();
  BindGameSceneSwitcher();

  lua::Class<LuaKernelProxy>("LuaKernelProxy")
      .New<>()
      .Static("ResetLuaKernel", &LuaKernelProxy::ResetLuaKernel);
  lua::Class<LuaResourceLoader>("LuaResourceLoader")
      .New<>()
      .Static("LoadResource", &LuaResourceLoader::LoadResource)
      .Static("OrdinalLoadingResource", &LuaResourceLoader::OrdinalLoadingResource)
      .Static("LoadResourceSync", &LuaResourceLoader::LoadResourceSync)
      .Static("RecycleResourceInstance", &LuaResourceLoader::RecycleResourceInstance);
  lua::Class<LuaUIAnimationPlayer>("LuaUIAnimationPlayer")
      .New<>()
      .Static("PlayAnimation", &LuaUIAnimationPlayer::PlayAnimation)
      .Static("PlayToComplete", &LuaUIAnimationPlayer::PlayToComplete);
}

}  // namespace qx
