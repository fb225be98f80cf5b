/*
 * Holds each graphics option as a float in one array, mirrors changes to the stored preferences,
 * and turns quality levels into concrete values through small tables. LoadQualityManager fills the
 * array, using the stored overall level to choose what the other options fall back to. Choosing a
 * level rewrites its options together, while changing certain options alone marks the settings as
 * custom. During an override the getters answer for the override's level instead, and the stored
 * values stay untouched.
 */
#include "render/settings/custom_quality_manager.h"

#include "core/log_subsystem.h"
#include "core/services/game_prefs.h"
#include "engine/base/numbers.h"
#include "engine/device/device.h"
#include "engine/graphics/graphics.h"

namespace qx {
namespace {

using Setting = CustomQualitySetting;
// One entry per level. An initialiser with fewer values than kLevels still compiles and leaves the
// rest zero, so after raising kLevels each table has to be extended by hand.
template <class T>
using Table = std::array<T, CustomQualityManager::kLevels>;

// Indexed by the number of the setting, so the order must follow the CustomQualitySetting enum.
// Changing a string makes the value that a player stored under the old one unreachable.
constexpr std::array<std::string_view, 18> kKeys{
    "CustomQualityManager.AQuality_GameQuality",
    "CustomQualityManager.AQuality_TargetFPS",
    "CustomQualityManager.AQuality_AutoScale",
    "CustomQualityManager.AQuality_HDR",
    "CustomQualityManager.AQuality_TextureHighQuality",
    "CustomQualityManager.AQuality_RenderScale",
    "CustomQualityManager.AQuality_Bloom",
    "CustomQualityManager.AQuality_SSAO",
    "CustomQualityManager.AQuality_MotionBlur",
    "CustomQualityManager.AQuality_VolumeLight",
    "CustomQualityManager.AQuality_AntiAliasting",
    "CustomQualityManager.AQuality_ModelHighQuality",
    "CustomQualityManager.AQuality_VegetationHighQuality",
    "CustomQualityManager.AQuality_ShadowQuality",
    "CustomQualityManager.AQuality_RenderQuality",
    "CustomQualityManager.ACustomQuality_Custom",
    "CustomQualityManager.ACustomQuality_VegetationWaving",
    "CustomQualityManager.AQuality_Max",
};

// Switches are kept as floats, 0 or 1, and anything above this small threshold reads as on.
constexpr float kSwitchedOn = 0.01f;
// Serves both when no level is stored and when the stored one is out of range.
constexpr int kFirstLoadLevel = 2;
constexpr float kFirstLoadFps = 30;

// The options that a level brings with it, by level. Each is a switch but the render-scale index.
struct LevelDefault {
  Setting setting;
  Table<float> values;
};
// Read by position: off at levels 0 and 1, on at 2 and 3.
constexpr LevelDefault kDefaultHdr{Setting::CustomQuality_HDR, {0, 0, 1, 1}};
constexpr LevelDefault kDefaultTexture{Setting::CustomQuality_TextureHighQuality, {1, 1, 1, 1}};
// These are indices into kRenderScale, not factors. Level 3 brings index 2, which is a scale of
// 0.9, and level 1 brings index 0, which is 0.7.
constexpr LevelDefault kDefaultRenderScale{Setting::CustomQuality_RenderScale, {0, 0, 1, 2}};
constexpr LevelDefault kDefaultBloom{Setting::CustomQuality_Bloom, {0, 0, 1, 1}};
constexpr LevelDefault kDefaultSsao{Setting::CustomQuality_SSAO, {0, 0, 0, 1}};
constexpr LevelDefault kDefaultMotionBlur{Setting::CustomQuality_MotionBlur, {0, 0, 0, 1}};
constexpr LevelDefault kDefaultVolumeLight{Setting::CustomQuality_VolumeLight, {0, 0, 1, 1}};
// No level turns it on, so during an override it reads as off whatever the player chose.
constexpr LevelDefault kDefaultAntiAliasing{Setting::CustomQuality_AntiAliasting, {0, 0, 0, 0}};
constexpr LevelDefault kDefaultModel{Setting::CustomQuality_ModelHighQuality, {0, 0, 1, 1}};
constexpr LevelDefault kDefaultVegetation{Setting::CustomQuality_VegetationHighQuality, {0, 0, 1, 1}};
constexpr LevelDefault kDefaultWaving{Setting::CustomQuality_VegetationWaving, {0, 0, 1, 1}};

// In the order in which a first load fills them, and then in which a chosen level writes them.
constexpr std::array kLoadOrder{
    kDefaultRenderScale, kDefaultAntiAliasing, kDefaultHdr,   kDefaultTexture,    kDefaultBloom, kDefaultSsao,
    kDefaultMotionBlur,  kDefaultVolumeLight,  kDefaultModel, kDefaultVegetation, kDefaultWaving};
// Anti-aliasing is left out on purpose here, because SetGameQuality treats it apart from the
// options it overwrites.
constexpr std::array kChoiceOrder{kDefaultHdr,        kDefaultTexture,     kDefaultBloom, kDefaultSsao,
                                  kDefaultMotionBlur, kDefaultVolumeLight, kDefaultModel, kDefaultVegetation,
                                  kDefaultWaving,     kDefaultRenderScale};

// Null for a setting without such a table, for example the shadow and render quality, so callers
// have to test the result. The pointer refers to a constant with static lifetime and stays valid.
const LevelDefault* DefaultOf(Setting setting) {
  for (const LevelDefault& entry : kLoadOrder) {
    if (entry.setting == setting) return &entry;
  }
  return nullptr;
}

// By render quality.
constexpr Table<int> kDepthBufferBit{32, 32, 32, 32};
constexpr Table<bool> kBloomHighQuality{false, false, false, true};
constexpr Table<bool> kDithering{false, false, true, true};
// Runs against the others: on at levels 0 to 2 and off at 3.
constexpr Table<bool> kFastTilling{true, true, true, false};
constexpr Table<bool> kTerrainHeightBlend{false, false, true, true};
constexpr Table<bool> kTerrainMeshBlending{false, false, true, true};
constexpr Table<bool> kVegetationInteract{false, true, true, true};
constexpr Table<bool> kVegetationDistFade{false, true, true, true};
constexpr Table<bool> kLightFlare{false, true, true, true};
constexpr Table<bool> kGgxHighlight{false, false, true, true};
constexpr Table<bool> kNormalmap{false, true, true, true};
constexpr Table<bool> kSoftParticle{false, false, true, true};
constexpr Table<bool> kWetness{false, true, true, true};
constexpr Table<bool> kRainripple{false, false, false, true};
// By shadow quality.
constexpr Table<bool> kMainLightShadow{false, true, true, true};
constexpr Table<int> kShadowmapResolution{512, 1024, 2048, 2048};
// Level 0 has no distance, in line with kMainLightShadow, which is off there. Levels 2 and 3 share
// a shadow map size and differ in distance, 125 against 150.
constexpr Table<float> kShadowDistance{0, 100, 125, 150};
constexpr Table<bool> kSoftShadow{false, false, true, true};
constexpr Table<LightRenderingMode> kLightMode{LightRenderingMode::PerPixel, LightRenderingMode::PerPixel,
                                               LightRenderingMode::PerPixel, LightRenderingMode::PerPixel};
constexpr Table<LightRenderingMode> kAdditionalLightMode{
    LightRenderingMode::PerVertex, LightRenderingMode::PerPixel, LightRenderingMode::PerPixel,
    LightRenderingMode::PerPixel};
constexpr Table<ShadowCascadesOption> kShadowCascade{
    ShadowCascadesOption::NoCascades, ShadowCascadesOption::NoCascades, ShadowCascadesOption::TwoCascades,
    ShadowCascadesOption::TwoCascades};
// By the render-scale index.
constexpr Table<float> kRenderScale{0.7f, 0.8f, 0.9f, 1.0f};

// Fractions pass, so 2.5 is accepted and later truncated to 2. A value that is not a number fails
// the comparisons and is rejected.
bool IsLevel(float value) { return value >= 0 && value < CustomQualityManager::kLevels; }

// Levels are always valid once loaded, but a table is never read out of its bounds.
template <class T>
T At(const Table<T>& table, int level) {
  return table[static_cast<size_t>(Clamp(level, 0, CustomQualityManager::kLevels - 1))];
}

size_t IndexOf(Setting setting) { return static_cast<size_t>(setting); }

// Apart from Quality_None, the number of the override is itself used as the level.
bool IsOverridden() { return CustomQualityManager::OverrideQuality != OverrideQuality::Quality_None; }

}  // namespace

std::string_view CustomQualityManager::KeyOf(Setting setting) { return kKeys.at(IndexOf(setting)); }

// Takes the stored value if there is one and the fallback otherwise. It changes only the array and
// does not itself write the fallback to the preferences.
void CustomQualityManager::InitSettingValue(Setting setting, float fallback) {
  CustomSettings.at(IndexOf(setting)) = GamePrefs::GetFloatValue(KeyOf(setting), fallback);
}

// Updates the array and the preferences together. Saving is a separate choice, so that a run of
// changes can be saved once at its end.
void CustomQualityManager::SetSettingValue(Setting setting, float value, bool save) {
  CustomSettings.at(IndexOf(setting)) = value;
  GamePrefs::SetFloatValue(KeyOf(setting), value);
  if (save) GamePrefs::SaveGamePrefs();
}

void CustomQualityManager::LoadQualityManager() {
  // Marks the settings as loaded and returns if they already were, so a second call cannot replace
  // values changed since.
  if (std::exchange(QualityManagerInited, true)) return;
  InitSettingValue(Setting::CustomQuality_TargetFPS, kFirstLoadFps);
  InitSettingValue(Setting::CustomQuality_AutoScale, 0);
  InitSettingValue(Setting::CustomQuality_Custom, 0);
  InitSettingValue(Setting::CustomQuality_GameQuality, kFirstLoadLevel);
  // A level that was stored wrongly would index the tables below, and would on every later start.
  auto& stored_level = CustomSettings[IndexOf(Setting::CustomQuality_GameQuality)];
  if (!IsLevel(stored_level)) stored_level = kFirstLoadLevel;

  // The overall level has to be loaded and checked before this point, because it decides the
  // fallbacks below. With level 1 and nothing else stored, HDR and bloom become 0 and the texture
  // option 1; an option that was stored keeps its own value.
  const int level = GameQuality();
  for (const LevelDefault& entry : kLoadOrder) InitSettingValue(entry.setting, At(entry.values, level));
  InitSettingValue(Setting::CustomQuality_ShadowQuality, static_cast<float>(level));
  InitSettingValue(Setting::CustomQuality_RenderQuality, static_cast<float>(level));
  // These three serve as table indices, so they get the same range check as the overall level. At
  // level 3 a stored render scale of 7 becomes 2, from its table, while a shadow quality of 7
  // becomes 3, the level itself.
  for (const Setting setting : {Setting::CustomQuality_RenderScale, Setting::CustomQuality_ShadowQuality,
                                Setting::CustomQuality_RenderQuality}) {
    const LevelDefault* table = DefaultOf(setting);
    if (!IsLevel(Value(setting)))
      CustomSettings[IndexOf(setting)] = table ? At(table->values, level) : static_cast<float>(level);
  }
}

int CustomQualityManager::GameQuality() {
  if (IsOverridden()) return static_cast<int>(OverrideQuality);
  return TruncateToInt(Value(Setting::CustomQuality_GameQuality));
}

void CustomQualityManager::GameQuality(int level) {
  // An invalid level is ignored, and both the options and the custom mark stay as they were.
  if (level < 0 || level >= kLevels) return;
  if (Device::IsDevelopmentBuild()) {
    // Logged before the change, while GameQuality() still gives the old level.
    LogSubsystem::Log("GameQuality {0}->{1}", GameQuality(), level);
    LogSubsystem::Log("GPU : {0}", Graphics::GpuName());
  }
  SetGameQuality(level);
  // SetGameQuality writes through SetSettingValue, which leaves the custom mark alone, so it is
  // cleared here.
  CustomQuality(false);
}

// Expects a level that was already checked. The tables would clamp a wrong one, but the number
// itself is stored as given.
void CustomQualityManager::SetGameQuality(int level) {
  // A player who turned anti-aliasing on keeps it.
  InitSettingValue(Setting::CustomQuality_AntiAliasting, At(kDefaultAntiAliasing.values, level));
  SetSettingValue(Setting::CustomQuality_GameQuality, static_cast<float>(level), false);
  for (const LevelDefault& entry : kChoiceOrder)
    SetSettingValue(entry.setting, At(entry.values, level), false);
  SetSettingValue(Setting::CustomQuality_ShadowQuality, static_cast<float>(level), false);
  SetSettingValue(Setting::CustomQuality_RenderQuality, static_cast<float>(level), false);
  // The writes above all pass false, so the whole set is saved once, here.
  GamePrefs::SaveGamePrefs();
}

bool CustomQualityManager::Switch(Setting setting) {
  // The override answers from the level's defaults, not from the player's options. A setting
  // without a default table then reads as off.
  if (IsOverridden()) {
    const LevelDefault* table = DefaultOf(setting);
    return table && At(table->values, GameQuality()) > kSwitchedOn;
  }
  return Value(setting) > kSwitchedOn;
}

void CustomQualityManager::SetSwitch(Setting setting, bool on, bool marks_custom) {
  // Written and saved even during an override, though Switch shows the new value only after the
  // override ends.
  SetSettingValue(setting, on ? 1 : 0, true);
  if (marks_custom) CustomQuality(true);
}

int CustomQualityManager::Level(Setting setting) {
  // An override gives its own level directly, without the default table. For the render scale,
  // override 3 means index 3, a scale of 1.0, whereas choosing level 3 stores index 2.
  return IsOverridden() ? GameQuality() : TruncateToInt(Value(setting));
}

void CustomQualityManager::SetLevel(Setting setting, int level, bool marks_custom) {
  if (level < 0 || level >= kLevels) return;
  SetSettingValue(setting, static_cast<float>(level), true);
  if (marks_custom) CustomQuality(true);
}

// Needs bloom as well. Turning bloom off makes this false but leaves the stored HDR option alone,
// so it returns when bloom does.
bool CustomQualityManager::HDR() {
  return Switch(Setting::CustomQuality_HDR) && Switch(Setting::CustomQuality_Bloom);
}
// HDR, texture quality, anti-aliasing and the render scale pass false here and do not count as a
// custom setup; the other options pass true.
void CustomQualityManager::HDR(bool on) { SetSwitch(Setting::CustomQuality_HDR, on, false); }
bool CustomQualityManager::TextureHighQuality() { return Switch(Setting::CustomQuality_TextureHighQuality); }
void CustomQualityManager::TextureHighQuality(bool on) {
  SetSwitch(Setting::CustomQuality_TextureHighQuality, on, false);
}
bool CustomQualityManager::Bloom() { return Switch(Setting::CustomQuality_Bloom); }
void CustomQualityManager::Bloom(bool on) { SetSwitch(Setting::CustomQuality_Bloom, on, true); }
bool CustomQualityManager::SSAO() { return Switch(Setting::CustomQuality_SSAO); }
void CustomQualityManager::SSAO(bool on) { SetSwitch(Setting::CustomQuality_SSAO, on, true); }
bool CustomQualityManager::MotionBlur() { return Switch(Setting::CustomQuality_MotionBlur); }
void CustomQualityManager::MotionBlur(bool on) { SetSwitch(Setting::CustomQuality_MotionBlur, on, true); }
bool CustomQualityManager::VolumeLight() {
  // Depends on main light shadows, so shadow quality 0 switches it off even when the option itself
  // is on.
  return Switch(Setting::CustomQuality_VolumeLight) && supportsMainLightShadows();
}
void CustomQualityManager::VolumeLight(bool on) { SetSwitch(Setting::CustomQuality_VolumeLight, on, true); }
bool CustomQualityManager::AntiAliasting() { return Switch(Setting::CustomQuality_AntiAliasting); }
void CustomQualityManager::AntiAliasting(bool on) {
  SetSwitch(Setting::CustomQuality_AntiAliasting, on, false);
}
bool CustomQualityManager::ModelHighQuality() { return Switch(Setting::CustomQuality_ModelHighQuality); }
void CustomQualityManager::ModelHighQuality(bool on) {
  SetSwitch(Setting::CustomQuality_ModelHighQuality, on, true);
}
bool CustomQualityManager::VegetationHighQuality() {
  return Switch(Setting::CustomQuality_VegetationHighQuality);
}
void CustomQualityManager::VegetationHighQuality(bool on) {
  SetSwitch(Setting::CustomQuality_VegetationHighQuality, on, true);
}
bool CustomQualityManager::VegetationWaving() { return Switch(Setting::CustomQuality_VegetationWaving); }
void CustomQualityManager::VegetationWaving(bool on) {
  SetSwitch(Setting::CustomQuality_VegetationWaving, on, true);
}

// Gives the index from 0 to 3. The factor comes from renderScale(), which differs in name only by
// its first letter.
int CustomQualityManager::RenderScale() { return Level(Setting::CustomQuality_RenderScale); }
void CustomQualityManager::RenderScale(int index) {
  SetLevel(Setting::CustomQuality_RenderScale, index, false);
}
int CustomQualityManager::ShadowQuality() { return Level(Setting::CustomQuality_ShadowQuality); }
void CustomQualityManager::ShadowQuality(int level) {
  SetLevel(Setting::CustomQuality_ShadowQuality, level, true);
}
int CustomQualityManager::RenderQuality() { return Level(Setting::CustomQuality_RenderQuality); }
void CustomQualityManager::RenderQuality(int level) {
  SetLevel(Setting::CustomQuality_RenderQuality, level, true);
}

// This and the getters after it look the render quality up at each call, so a new level or an
// override takes effect at the next read without a refresh.
int CustomQualityManager::depthBufferBit() { return At(kDepthBufferBit, RenderQuality()); }
bool CustomQualityManager::bloomHighQuality() { return At(kBloomHighQuality, RenderQuality()); }
bool CustomQualityManager::enableDithering() { return At(kDithering, RenderQuality()); }
bool CustomQualityManager::enableTerrainFastTilling() { return At(kFastTilling, RenderQuality()); }
bool CustomQualityManager::enableTerrainHeightBlend() { return At(kTerrainHeightBlend, RenderQuality()); }
bool CustomQualityManager::enableTerrainMeshBlending() { return At(kTerrainMeshBlending, RenderQuality()); }
bool CustomQualityManager::enableVegetationInteract() { return At(kVegetationInteract, RenderQuality()); }
bool CustomQualityManager::enableVegetationDistFade() { return At(kVegetationDistFade, RenderQuality()); }
bool CustomQualityManager::enableLightFlare() { return At(kLightFlare, RenderQuality()); }
bool CustomQualityManager::enableGGXHlghlight() { return At(kGgxHighlight, RenderQuality()); }
bool CustomQualityManager::enableNormalmap() { return At(kNormalmap, RenderQuality()); }
bool CustomQualityManager::enableSoftParticle() { return At(kSoftParticle, RenderQuality()); }
bool CustomQualityManager::enableWetness() { return At(kWetness, RenderQuality()); }
bool CustomQualityManager::enableRainripple() { return At(kRainripple, RenderQuality()); }
// Turns the index into the factor: index 1 gives 0.8.
float CustomQualityManager::renderScale() { return At(kRenderScale, RenderScale()); }
LightRenderingMode CustomQualityManager::mainLightRenderingMode() { return At(kLightMode, ShadowQuality()); }
// Per vertex at shadow quality 0 and per pixel from 1 on. The shadow getters follow the shadow
// quality alone, so render quality 3 can go with shadow quality 0.
LightRenderingMode CustomQualityManager::additionalLightsRenderingMode() {
  return At(kAdditionalLightMode, ShadowQuality());
}
float CustomQualityManager::shadowDistance() { return At(kShadowDistance, ShadowQuality()); }
bool CustomQualityManager::supportsMainLightShadows() { return At(kMainLightShadow, ShadowQuality()); }
int CustomQualityManager::mainLightShadowmapResolution() { return At(kShadowmapResolution, ShadowQuality()); }
ShadowCascadesOption CustomQualityManager::shadowCascadeOption() {
  return At(kShadowCascade, ShadowQuality());
}
bool CustomQualityManager::supportsSoftShadows() { return At(kSoftShadow, ShadowQuality()); }

}  // namespace qx
