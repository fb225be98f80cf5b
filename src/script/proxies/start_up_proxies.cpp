#include "script/proxies/entry_proxies.h"
#include "script/proxies/game_scene_proxy.h"
#include "script/proxies/network_proxy.h"
#include "script/proxies/ui_proxies.h"
#include "script/proxies/web_request_proxy.h"

namespace qx {

void LuaKernel::PreloadLuaProxy() {
  InternalGetProxy<LuaMainProxy>();
  InternalGetProxy<LuaGameSceneProxy>();
  InternalGetProxy<LuaNetworkProxy>();
  InternalGetProxy<LuaWebRequestProxy>();
  InternalGetProxy<LuaUIWaitingProxy>();
  InternalGetProxy<LuaUpdaterProxy>();
  InternalGetProxy<UIInitializerProxy>();
}

void LuaLoginKernel::PreloadLuaProxy() {
  InternalGetProxy<LuaLoginLuaKernelEntranceProxy>();
  InternalGetProxy<LuaGameSceneProxy>();
}

}  // namespace qx
