#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "render/settings/engine_render_settings.h"

namespace qx {

enum class MemorySize { _4G = 4096, _6G = 6144, _8G = 8192, _12G = 12288 };  // Megabytes.

// A graphics chip's model as its name writes it, in lower case, and the level it manages.
struct GPUInfo {
  GPUInfo() = default;
  GPUInfo(std::string model, qx::GameQuality quality) : Model(std::move(model)), GameQuality(quality) {}

  std::string Model;
  qx::GameQuality GameQuality = qx::GameQuality::Quality_Level_0;
};

// The graphics chips that the game knows, by family, and the memory that each level needs.
class DeviceGPUAsset : public DataAsset {
 public:
  std::vector<GPUInfo> Adreno, Tegra, PowerVR, PowerVR_SGX, Mali;
  MemorySize MemorySize0 = MemorySize::_4G, MemorySize1 = MemorySize::_4G;
  MemorySize MemorySize2 = MemorySize::_6G, MemorySize3 = MemorySize::_6G;
};

// Marks the object that holds a scene's quality settings. The levels themselves live in CustomQualityManager.
class QualityController : public Component {};

// Chooses the level for this device from its graphics chip and memory, once a process. The choice applies
// until the player chooses a level himself.
class QualityAdapter {
 public:
  static constexpr std::string_view QualityPrefsKey = "ChangeQuality";

  // `config_path` addresses a DeviceGPUAsset.
  static void InitGameQuality(std::string_view config_path);
  // Counted from 1, as on the settings screen.
  static unsigned GetGameQuality() { return static_cast<unsigned>(GameQuality) + 1; }

  // What a chip of that name on a device with that memory gets. The name is as the driver gives it.
  static qx::GameQuality Analyse(const DeviceGPUAsset& table, std::string_view gpu_name, int memory_megabytes,
                                 qx::GameQuality otherwise);
  // Hands the chosen level on, unless the player has chosen one.
  static void UpdateQuality();

  static inline qx::GameQuality GameQuality = qx::GameQuality::Quality_Level_0;
  static inline Ref<DeviceGPUAsset> DeviceGPUConfig;
  static inline bool IsInit = false;

 private:
  static void AnalyseDevice();
};

}  // namespace qx
