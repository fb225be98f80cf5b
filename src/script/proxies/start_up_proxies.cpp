#include "script/proxies/entry_proxies.h"
#include "script/proxies/game_scene_proxy.h"
#include "script/proxies/network_proxy.h"
#include "script/proxies/ui_proxies.h"
#include "script/proxies/web_request_proxy.h"

namespace qx {

void LuaKernel::PreloadLuaProxy() {
  InternalGetProxy<LuaMainProxy>();
  // TODO(script): LuaGameSceneProxy
  // TODO(script): LuaNetworkProxy
  // TODO(script): LuaWebRequestProxy
  InternalGetProxy<LuaUIWaitingProxy>();
  InternalGetProxy<LuaUpdaterProxy>();
  InternalGetProxy<UIInitializerProxy>();
}

void LuaLoginKernel::PreloadLuaProxy() {
  InternalGetProxy<LuaLoginLuaKernelEntranceProxy>();
  // TODO(script): LuaGameSceneProxy
}

}  // namespace qx
