#pragma once

#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"
#include "script/lua_proxy.h"

namespace qx {

// Owns one script state and its proxies, on a persistent object of its own.
class LuaKernelBase : public Component {
 public:
  // Made and initialised on first request; an error in its module reaches the caller. Null without a state.
  // Keep the result for as long as a call lasts, since the scripts may destroy the proxy meanwhile.
  template <std::derived_from<LuaProxy> T>
  std::shared_ptr<T> InternalGetProxy() {
    return std::static_pointer_cast<T>(
        FindOrCreate(typeid(T), []() -> std::shared_ptr<LuaProxy> { return std::make_shared<T>(); }));
  }
  template <std::derived_from<LuaProxy> T>
  void InternalDestroyProxy() {
    Forget(typeid(T));
  }

  void Update() override;
  void OnQuit() override { DestroyClient(); }
  void OnDestroy() override { DestroyClient(); }

 protected:
  // Loads the scripts, makes the state, and creates the start-up proxies.
  void InitClient();
  // Destroys the proxies in order of creation, and then the state.
  void DestroyClient();
  virtual void PreloadLuaProxy() {}

  std::unique_ptr<lua::State> state_;

 private:
  struct Entry {
    const std::type_info* type;
    std::shared_ptr<LuaProxy> proxy;
  };

  std::shared_ptr<LuaProxy> FindOrCreate(const std::type_info& type, std::shared_ptr<LuaProxy> (*create)());
  void Forget(const std::type_info& type);

  std::vector<Entry> ProxyList;
  std::vector<std::shared_ptr<ILuaProxyFrameUpdater>> LuaFrameUpdaterList, updating_;
};

// The static way to the one kernel of a class. Without a kernel there are no proxies, and callers skip their
// event.
template <class Kernel>
class SingleKernel : public LuaKernelBase {
 public:
  static Handle<Kernel> GetLuaKernel() { return _KennelInstance; }

  template <class T>
  static std::shared_ptr<T> GetProxy() {
    return _KennelInstance ? _KennelInstance->template InternalGetProxy<T>() : nullptr;
  }
  template <class T>
  static void DestroyProxy() {
    if (_KennelInstance) _KennelInstance->template InternalDestroyProxy<T>();
  }

 protected:
  static inline Handle<Kernel> _KennelInstance;
};

// The main kernel:
//
//   if (const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>()) events->LocalCharacterEnterArea(id);
class LuaKernel final : public SingleKernel<LuaKernel> {
 public:
  // Runs "main.lua" and its "Main", unless a kernel exists. An error is logged, leaves the kernel as far as
  // it got, and gives false.
  static bool InitKernel();
  static void DestoryKernel();
  static lua::State* GetMainState() { return _KennelInstance ? _KennelInstance->state_.get() : nullptr; }

 private:
  void PreloadLuaProxy() override;
};

// A second kernel for a script world of the login's own. Nothing starts its state yet.
class LuaLoginKernel final : public SingleKernel<LuaLoginKernel> {
 public:
  static void InitKernel();
  static void DestoryKernel();

 private:
  void PreloadLuaProxy() override;
};

}  // namespace qx
