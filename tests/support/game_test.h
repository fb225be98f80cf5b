#pragma once

#include "core/game_entrance.h"
#include "core/game_manager.h"
#include "engine/device/device.h"
#include "script/lua_kernel.h"
#include "tests/support/engine_test.h"

namespace qx {

// The whole game started in this process, on the sample's scripts and without a network.
class GameTest : public EngineTest {
 protected:
  // Lays a script over the sample's, for the next kernel start.
  void WriteScript(const std::string& path, std::string_view code) {
    WriteFile(folder_ / "scripts" / path, code);
  }

  // `main` follows entry functions that do nothing, so it defines only those that it needs.
  void WriteMain(std::string_view main) {
    WriteScript("main.lua", fmt::format("function Main() end function SetIsOpenPoint() end "
                                        "function SwitchSceneGameEntrance() end\n{}",
                                        main));
  }

  void StartGame(std::string_view main = {}) {
    WriteMain(main);
    Device::Set("scripts", folder_ / "scripts");
    Device::Set("reachability", "none");
    SceneObject::Create("Entrance").AddComponent<GameEntrance>();
    ASSERT_TRUE(StepUntil([] { return GameManager::s_bIsOnlineGame; }));
    Step(4);  // The SDKs announce themselves.
  }

  // In the game's own state. Gives the text of the first result.
  static std::string Lua(std::string_view code) { return LuaKernel::GetMainState()->Run(code).ToText(); }
};

}  // namespace qx
