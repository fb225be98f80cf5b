#include "script/lua_proxy.h"

#include "core/log_subsystem.h"
#include "engine/base/log.h"

namespace qx {

void LuaProxy::InitProxy(lua::State* luaState) {
  CurrentLuaState = luaState;
  const std::string_view name = GetLuaName();
  if (name.empty()) return LogSubsystem::LogError("InitProxy Error,GetLuaName IsNullOrEmpty");

  if (luaState && UseLuaFileTypeLoad()) {
    luaState->RunFile(name);
  } else if (luaState) {
    luaState->Require(name);
  }
  OnInitProxy();
}

void LuaProxy::OnInitProxy() {
  for (Slot* slot : LuaFunctionList) {
    if (!slot->function) slot->function = GetLuaFunction(slot->name);
  }
}

void LuaProxy::DestroyProxy() {
  for (Slot* slot : LuaFunctionList) slot->function = {};
  // An error must not stop a kernel's teardown half way, or the next kernel could never start.
  Guarded([this] { OnDestroyProxy(); });
  CurrentLuaState = nullptr;
}

lua::Value LuaProxy::GetLuaFunction(std::string_view functionName) const {
  if (!CurrentLuaState) return {};
  if (lua::Value found = CurrentLuaState->Global(functionName); found.GetType() == lua::Type::Function)
    return found;
  Log::Info("Lua function {} not exists", functionName);
  return {};
}

}  // namespace qx
