#include "script/lua_kernel.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "script/lua_loader.h"
#include "script/tables/game_table_manager.h"

namespace qx {

void LuaKernelBase::InitClient() {
  LuaLoader::LoadAllScripts();
  state_ = std::make_unique<lua::State>(
      [](std::string_view name) { return LuaFileLoader::Current().ReadFile(name); });
  PreloadLuaProxy();
}

void LuaKernelBase::DestroyClient() {
  if (!state_) return;
  // By index, because a script's last words may still ask for another proxy.
  for (size_t i = 0; i < ProxyList.size(); ++i) std::shared_ptr(ProxyList[i].proxy)->DestroyProxy();
  ProxyList.clear();
  LuaFrameUpdaterList.clear();
  state_.reset();
}

std::shared_ptr<LuaProxy> LuaKernelBase::FindOrCreate(const std::type_info& type,
                                                      std::shared_ptr<LuaProxy> (*create)()) {
  if (!state_) return nullptr;
  for (const Entry& entry : ProxyList) {
    if (*entry.type == type) return entry.proxy;
  }
  // Registered first, so that a request from inside its own module finds it.
  const std::shared_ptr<LuaProxy> proxy = ProxyList.emplace_back(&type, create()).proxy;
  proxy->InitProxy(state_.get());
  if (auto updater = std::dynamic_pointer_cast<ILuaProxyFrameUpdater>(proxy))
    LuaFrameUpdaterList.push_back(std::move(updater));
  return proxy;
}

void LuaKernelBase::Forget(const std::type_info& type) {
  const auto found = std::find_if(ProxyList.begin(), ProxyList.end(),
                                  [&](const Entry& entry) { return *entry.type == type; });
  if (found == ProxyList.end()) return;
  const std::shared_ptr<LuaProxy> proxy = found->proxy;
  proxy->DestroyProxy();
  std::erase_if(ProxyList, [&](const Entry& entry) { return entry.proxy == proxy; });
  std::erase(LuaFrameUpdaterList, std::dynamic_pointer_cast<ILuaProxyFrameUpdater>(proxy));
}

void LuaKernelBase::Update() {
  if (state_) state_->Tick();
  updating_ = LuaFrameUpdaterList;
  // Emptied however the pass ends, so that it holds no proxy past the frame.
  const struct Emptied {
    ~Emptied() { list.clear(); }
    decltype(updating_)& list;
  } emptied{updating_};
  for (const auto& updater : updating_) {
    if (std::count(LuaFrameUpdaterList.begin(), LuaFrameUpdaterList.end(), updater)) updater->Update();
  }
}

bool LuaKernel::InitKernel() {
  if (_KennelInstance) return true;
  try {
    _KennelInstance = CreatePersistent<LuaKernel>("LuaKernel");
    _KennelInstance->InitClient();
    return true;
  } catch (const std::exception& error) {
    // To the engine's log: at start-up the game's own is not active yet.
    const auto* ours = dynamic_cast<const Error*>(&error);
    Log::Write(LogType::Error, fmt::format("LuaException: {}", error.what()), ours ? ours->StackTrace() : "");
    lua::ScriptError::occurred = true;
    return false;
  }
}

void LuaKernel::DestoryKernel() {
  if (!_KennelInstance) return;
  // A teardown that fails half way must still make room for the next kernel.
  const auto logged = [](const auto& step) {
    try {
      step();
    } catch (const std::exception& error) {
      Log::Error("{}", error.what());
    }
  };
  logged([] { _KennelInstance->DestroyClient(); });
  logged([] {
    if (_KennelInstance) _KennelInstance->Object().DestroyNow();
  });
  // Rows and misses that were read from these scripts must not outlive them.
  Data::GameTableManager::Clear();
}

void LuaLoginKernel::InitKernel() {
  if (!_KennelInstance) _KennelInstance = CreatePersistent<LuaLoginKernel>("LuaLoginKernel");
}

void LuaLoginKernel::DestoryKernel() {
  if (_KennelInstance) _KennelInstance->Object().Destroy();
}

}  // namespace qx
