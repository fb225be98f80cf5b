#pragma once

#include <string>
#include <string_view>

#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/math/geometry.h"

namespace qx {

enum class Reachability { NotReachable, Carrier, LocalNetwork };

// What a phone would report, and where the host keeps things. `--set KEY=VALUE` overrides any setting;
// docs/command_line.md lists the keys. Settings are fixed before the first frame, so any thread may read
// them.
class Device {
 public:
  static void Set(std::string_view key, std::string value);
  // False if it was not set.
  static bool Unset(std::string_view key);
  static std::string Setting(std::string_view key, std::string_view fallback = {});
  // The same without a copy, empty when unset, and good until the setting is set again.
  static std::string_view SettingView(std::string_view key);
  template <class Number>
  static Number NumberSetting(std::string_view key, Number fallback) {
    return ParseNumber<Number>(Setting(key)).value_or(fallback);
  }

  // Persistent and writable.
  static Path DataFolder() { return Setting("data"); }
  // The packed content that came with the program.
  static Path ContentFolder() { return Setting("content"); }
  // HOST:PORT
  static std::string Launcher() { return Setting("launcher", "127.0.0.1:8000"); }

  // No window and no sound device.
  static bool IsHeadless() { return NumberSetting("headless", 1) != 0; }
  static bool IsDevelopmentBuild() { return NumberSetting("development", 1) != 0; }
  static int MemoryMegabytes() { return NumberSetting("memory", 8192); }
  static Reachability GetReachability();
};

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The drawable area, in pixels from the bottom left.
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static float Aspect() { return static_cast<float>(width_) / static_cast<float>(height_); }
  static float Dpi() { return Device::NumberSetting("dpi", 160.0f); }
  static ScreenOrientation Orientation();
  // The screen without the strip that a notch takes, which is on the left in landscape-left.
  static Rect SafeArea();

  // For the host.
  static void Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
  }

 private:
  static inline int width_ = 1280, height_ = 720;
};

}  // namespace qx
