#pragma once

#include "engine/lua/state.h"

namespace qx {

// Binds one script module to the host: it loads the module, and turns host events into calls of the module's
// global functions. The kernel makes at most one of each class; see LuaKernel::GetProxy.
class LuaProxy : public std::enable_shared_from_this<LuaProxy> {
 public:
  // A global function of the scripts. As a member it is an operation of the proxy, looked up when the proxy
  // is initialised:
  //
  //   Function<void(int areaID)> LocalCharacterEnterArea{this, "LocalCharacterEnterArea"};
  //
  // If the scripts do not define it, or the proxy has been destroyed, a call does nothing and gives a default
  // result. A script error reaches the caller as lua::ScriptError.
  template <class Signature>
  class Function;

  LuaProxy() = default;
  LuaProxy(const LuaProxy&) = delete;
  virtual ~LuaProxy() = default;

  void InitProxy(lua::State* luaState);
  void DestroyProxy();

  lua::State* GetMainState() const { return CurrentLuaState; }
  bool IsValid() const { return CurrentLuaState != nullptr; }

 protected:
  virtual std::string_view GetLuaName() const = 0;
  // Whether the name is that of a file to run, rather than of a module to require.
  virtual bool UseLuaFileTypeLoad() const { return false; }
  // Looks every Function member up, in order of declaration.
  virtual void OnInitProxy();
  // The functions are released by now, but the state is still there.
  virtual void OnDestroyProxy() {}

  // Nil, with a line in the log, if there is no such function.
  lua::Value GetLuaFunction(std::string_view functionName) const;

  // For rare calls: looks the function up for this call only. It is an error if the scripts lack it.
  template <class... Args>
  void CallOnce(std::string_view functionName, Args... args) const {
    const lua::Value function = GetLuaFunction(functionName);
    if (!function && IsValid())
      throw lua::ScriptError(fmt::format("the scripts have no function {}", functionName));
    function.Call(args...);
  }

 private:
  struct Slot {
    std::string_view name;
    lua::Value function;
  };

  std::vector<Slot*> LuaFunctionList;
  lua::State* CurrentLuaState = nullptr;
};

template <class Result, class... Args>
class LuaProxy::Function<Result(Args...)> {
 public:
  Function(LuaProxy* owner, std::string_view name) : slot_{name} { owner->LuaFunctionList.push_back(&slot_); }
  Function(const Function&) = delete;

  explicit operator bool() const { return static_cast<bool>(slot_.function); }
  // Through a copy, because the script may destroy the proxy.
  Result operator()(Args... args) const { return lua::Value(slot_.function).Call<Result>(args...); }

 private:
  Slot slot_;
};

// A proxy that also implements this gets a call in every frame.
class ILuaProxyFrameUpdater {
 public:
  virtual void Update() = 0;

 protected:
  ~ILuaProxyFrameUpdater() = default;
};

}  // namespace qx
