/*
 * Picks the quality level that suits the device by looking its graphics chip up in a table and
 * checking the result against the memory. InitGameQuality obtains the table, from DeviceGPUConfig
 * if it is already set and otherwise by loading it, and AnalyseDevice stores the level that
 * Analyse finds. UpdateQuality then reports and applies it, unless the player's own choice is on
 * record. Analyse works from its arguments alone and changes no state.
 */
#include "render/settings/quality_adapter.h"

#include "core/services/game_prefs.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/device/device.h"
#include "engine/graphics/graphics.h"
#include "engine/reflection/declare.h"
#include "render/settings/custom_quality_manager.h"
#include "resources/resource_manager.h"
#include "sdk/analytics/reports.h"

namespace qx {

QX_ENUM(MemorySize, {"_4G", MemorySize::_4G}, {"_6G", MemorySize::_6G}, {"_8G", MemorySize::_8G},
        {"_12G", MemorySize::_12G});
QX_ENUM(GameQuality, {"Quality_Level_0", GameQuality::Quality_Level_0},
        {"Quality_Level_1", GameQuality::Quality_Level_1}, {"Quality_Level_2", GameQuality::Quality_Level_2},
        {"Quality_Level_3", GameQuality::Quality_Level_3});
QX_TYPE(QualityController, Component) {}
QX_TYPE(GPUInfo) { type.Field("Model", &GPUInfo::Model).Field("GameQuality", &GPUInfo::GameQuality); }
QX_TYPE(DeviceGPUAsset, DataAsset) {
  type.Field("Adreno", &DeviceGPUAsset::Adreno).Field("Tegra", &DeviceGPUAsset::Tegra);
  type.Field("PowerVR", &DeviceGPUAsset::PowerVR).Field("PowerVR_SGX", &DeviceGPUAsset::PowerVR_SGX);
  type.Field("Mali", &DeviceGPUAsset::Mali);
  type.Field("MemorySize0", &DeviceGPUAsset::MemorySize0).Field("MemorySize1", &DeviceGPUAsset::MemorySize1);
  type.Field("MemorySize2", &DeviceGPUAsset::MemorySize2).Field("MemorySize3", &DeviceGPUAsset::MemorySize3);
}

namespace {

// A level that the memory does not carry is lowered until it does.
GameQuality CheckMemory(const DeviceGPUAsset& table, GameQuality quality, int memory) {
  const auto carries = [&](MemorySize needed) { return memory >= static_cast<int>(needed); };
  // Each round lowers the level by one, and level 0 returns untested, so the loop ends. With the
  // default table 5000 MB fails levels 3 and 2, which need 6144, and passes level 1, which needs
  // 4096.
  for (;;) {
    switch (quality) {
      case GameQuality::Quality_Level_3:
        if (carries(table.MemorySize3)) return quality;
        break;
      case GameQuality::Quality_Level_2:
        if (carries(table.MemorySize2)) return quality;
        break;
      case GameQuality::Quality_Level_1:
        if (carries(table.MemorySize1)) return quality;
        break;
      default:
        return quality;
    }
    // Needs the levels to be numbered one after another from lowest to highest.
    quality = static_cast<GameQuality>(static_cast<int>(quality) - 1);
  }
}

// The first token that names a model of the list decides; none gives the lowest level.
GameQuality Search(const DeviceGPUAsset& table, const std::vector<GPUInfo>& models,
                   std::span<const std::string_view> tokens, int memory) {
  // The order of the words in the chip's name counts, not the order of the list. A word must equal
  // a model in full: "adreno (tm) 650" is tried as "adreno", "(tm)" and "650".
  for (const std::string_view token : tokens) {
    const auto found = std::ranges::find(models, token, &GPUInfo::Model);
    if (found != models.end()) return CheckMemory(table, found->GameQuality, memory);
  }
  return GameQuality::Quality_Level_0;
}

}  // namespace

qx::GameQuality QualityAdapter::Analyse(const DeviceGPUAsset& table, std::string_view gpu_name, int memory,
                                        qx::GameQuality otherwise) {
  // The words below are views into this string, so it must outlive them. Lowering the case here is
  // why the table's models have to be in lower case.
  const std::string name = ToLower(gpu_name);
  const std::vector<std::string_view> words = Split(name, ' ');
  const std::string_view family = words.empty() ? std::string_view() : words.front();
  if (family == "vivante") return qx::GameQuality::Quality_Level_0;
  if (family == "adreno") return Search(table, table.Adreno, words, memory);
  if (family == "tegra" || family == "nvidia") return Search(table, table.Tegra, words, memory);
  if (family == "powervr" || family == "imagination" || family == "sgx")
    return Search(table, table.PowerVR, words, memory);
  // Looked for anywhere in the name, not just as its first word. These names are cut at hyphens,
  // so "mali-g78" gives "mali" and "g78".
  if (Contains(name, "arm") || Contains(name, "mali")) {
    const std::vector<std::string_view> pieces = Split(name, '-');
    return Search(table, table.Mali, pieces, memory);
  }
  // An unknown family keeps the caller's level, whereas an unknown model of a known family gets
  // the lowest.
  return otherwise;
}

void QualityAdapter::InitGameQuality(std::string_view config_path) {
  if (IsInit) return;
  if (DeviceGPUConfig) {
    AnalyseDevice();
  } else {
    ResourceManager::LoadResource(TypeOf<DataAsset>(), config_path, [](const AnyRef& object) {
      if (!object) return Log::Error("未获取到DeviceGPUAsset");
      // Anything else has no table to search, and the stored level stays.
      DeviceGPUConfig = object.Share<DeviceGPUAsset>();
      if (!DeviceGPUConfig) return Log::Error("未获取到DeviceGPUAsset: the asset is a {}", object.type->name);
      AnalyseDevice();
    });
  }
  IsInit = true;
}

void QualityAdapter::AnalyseDevice() {
  // Needs DeviceGPUConfig to be set, as both callers see to. The present level is passed as the
  // fallback, so an unknown chip changes nothing.
  GameQuality = Analyse(*DeviceGPUConfig, Graphics::GpuName(), Device::MemoryMegabytes(), GameQuality);
  UpdateQuality();
}

void QualityAdapter::UpdateQuality() {
  // When the player has chosen, the level is neither reported nor applied, but GameQuality still
  // holds what the device was judged to manage.
  if (GamePrefs::GetBoolValue(QualityPrefsKey)) return;
  NormalDataReport::DefaultQuality(static_cast<int>(GameQuality));
  CustomQualityManager::GameQuality(static_cast<int>(GameQuality));
}

}  // namespace qx
