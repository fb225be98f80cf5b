#pragma once

#include "script/lua_kernel.h"

namespace qx {

struct SwitchSceneGameEntrance;

// Runs "main.lua" and its entry, and is the host's way into the scripts' game flow.
class LuaMainProxy final : public LuaProxy {
 public:
  void GameEntranceBySwitchScene(const SwitchSceneGameEntrance& switchSceneParameter) const;
  void GameEntranceByConnectGameServer() const { CallOnce("ConnectGameServerGameEntrance"); }
  Function<void()> GC{this, "LuaGC"};

 private:
  std::string_view GetLuaName() const override { return "main.lua"; }
  bool UseLuaFileTypeLoad() const override { return true; }
  void OnInitProxy() override;
  void OnDestroyProxy() override;
};

class LuaLoginLuaKernelEntranceProxy final : public LuaProxy {
 public:
  Function<void()> GC{this, "LoginLuaKernelEntranceGC"};

 private:
  std::string_view GetLuaName() const override { return "LoginLuaKernelEntrance.lua"; }
  bool UseLuaFileTypeLoad() const override { return true; }
  void OnInitProxy() override;
  void OnDestroyProxy() override;
};

struct LuaKernelProxy {
  // Restarts the main kernel in the next timer pass. Entrance 1 then switches to `targetScene`, 2 connects to
  // the game server, and any other enters nothing.
  static void ResetLuaKernel(int gameEntranceType, int targetScene);
};

}  // namespace qx
