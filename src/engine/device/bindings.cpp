#include "engine/device/device.h"
#include "engine/device/phone.h"
#include "engine/device/preferences.h"
#include "engine/lua/binder.h"
#include "engine/scene/frame_loop.h"

namespace qx {

void RegisterDevice() {
  Phone::InstallStandIns();
  FrameLoop::On(Stage::EndOfFrame).Add(&Preferences::Save);
  // Covers preferences that are set after the last end of a frame.
  FrameLoop::On(Stage::Shutdown).Add(&Preferences::Save);

  lua::Module("Host")
      .Static("Quit", [](std::optional<int> code) { FrameLoop::RequestQuit(code.value_or(0)); })
      .Static("Setting",
              [](std::string_view key, std::optional<std::string> fallback) {
                // A script that leaves the fallback out passes on an empty text.
                return Device::Setting(key, fallback.value_or(""));
              })
      .StaticProperty("dataFolder", [] { return Device::DataFolder().string(); })
      .StaticProperty("isDevelopmentBuild", &Device::IsDevelopmentBuild);

  lua::Module("Screen")
      .StaticProperty("width", &Screen::Width)
      .StaticProperty("height", &Screen::Height)
      .StaticProperty("dpi", &Screen::Dpi);
}

}  // namespace qx
