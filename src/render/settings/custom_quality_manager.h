#pragma once

#include <array>
#include <string_view>

#include "render/settings/engine_render_settings.h"

namespace qx {

// A level forced on the camera being drawn, or none.
enum class OverrideQuality {
  Quality_None = -1,
  Quality_Level_0,
  Quality_Level_1,
  Quality_Level_2,
  Quality_Level_3
};

// The numbers of the stored settings, which the settings screen uses too.
enum class CustomQualitySetting {
  CustomQuality_GameQuality,
  CustomQuality_TargetFPS,
  CustomQuality_AutoScale,
  CustomQuality_HDR,
  CustomQuality_TextureHighQuality,
  CustomQuality_RenderScale,
  CustomQuality_Bloom,
  CustomQuality_SSAO,
  CustomQuality_MotionBlur,
  CustomQuality_VolumeLight,
  CustomQuality_AntiAliasting,
  CustomQuality_ModelHighQuality,
  CustomQuality_VegetationHighQuality,
  CustomQuality_ShadowQuality,
  CustomQuality_RenderQuality,
  CustomQuality_Custom,
  CustomQuality_VegetationWaving,
  CustomQuality_Max = 20,
};

enum class TextureQuality { High, Low };
enum class LightRenderingMode { PerVertex, PerPixel };

// The graphics settings: a level from 0 to 3 and the options that the player may change one by one. They are
// kept in the preferences and survive restarts; the render pipeline reads what it needs from the values
// derived at the bottom. Main thread only.
class CustomQualityManager {
 public:
  using Setting = CustomQualitySetting;
  static constexpr int kLevels = 4;

  // Once a process, before the first frame is drawn. Stored values win; the defaults fill the rest.
  static void LoadQualityManager();
  static void InitSettingValue(Setting setting, float fallback);
  // With `save` the preferences are written at once.
  static void SetSettingValue(Setting setting, float value, bool save);
  static float Value(Setting setting) { return CustomSettings[static_cast<size_t>(setting)]; }
  static std::string_view KeyOf(Setting setting);

  // The override while a camera that has one is drawn, or else the stored level.
  static int GameQuality();
  // Chooses a level and its defaults; one outside 0 to 3 is ignored. It clears the custom mark.
  static void GameQuality(int level);
  // Applies the default tables of a level.
  static void SetGameQuality(int level);
  static void CustomQuality(bool custom) { SetSettingValue(Setting::CustomQuality_Custom, custom, true); }

  // Switches. The ones that mark the settings as custom say so.
  static bool HDR();  // Only with bloom.
  static void HDR(bool on);
  static bool TextureHighQuality();
  static void TextureHighQuality(bool on);
  static bool Bloom();
  static void Bloom(bool on);  // Marks custom.
  static bool SSAO();
  static void SSAO(bool on);  // Marks custom.
  static bool MotionBlur();
  static void MotionBlur(bool on);   // Marks custom.
  static bool VolumeLight();         // Only where the sun casts shadows.
  static void VolumeLight(bool on);  // Marks custom.
  static bool AntiAliasting();
  static void AntiAliasting(bool on);
  static bool ModelHighQuality();
  static void ModelHighQuality(bool on);  // Marks custom.
  static bool VegetationHighQuality();
  static void VegetationHighQuality(bool on);  // Marks custom.
  static bool VegetationWaving();
  static void VegetationWaving(bool on);  // Marks custom.
  static bool VegetationEliminateRender() { return VegetationWaving(); }
  static bool FPS_60() { return Value(Setting::CustomQuality_TargetFPS) > 30; }
  static void FPS_60(bool on) { SetSettingValue(Setting::CustomQuality_TargetFPS, on ? 60 : 30, true); }

  // Levels from 0 to 3; others are ignored. The last two mark custom.
  static int RenderScale();
  static void RenderScale(int index);
  static int ShadowQuality();
  static void ShadowQuality(int level);
  static int RenderQuality();
  static void RenderQuality(int level);

  // What the render pipeline uses.
  static bool supportsHDR() { return HDR(); }
  static int depthBufferBit();
  static bool bloomHighQuality();
  static bool enableDithering();
  static bool enableTerrainFastTilling();
  static bool enableTerrainHeightBlend();
  static bool enableTerrainMeshBlending();
  static bool enableVegetationInteract();
  static bool enableVegetationDistFade();
  static bool enableLightFlare();
  static bool enableGGXHlghlight();
  static bool enableNormalmap();
  static bool enableSoftParticle();
  static bool enableWetness();
  static bool enableRainripple();
  static TextureQuality textureQuality() {
    return TextureHighQuality() ? TextureQuality::High : TextureQuality::Low;
  }
  static bool enableVegetationLodFade() { return VegetationHighQuality(); }
  static bool enableVegetationLODSimple() { return !VegetationHighQuality(); }
  static bool enableModelLODSimple() { return !ModelHighQuality(); }
  static float renderScale();
  static LightRenderingMode mainLightRenderingMode();
  static LightRenderingMode additionalLightsRenderingMode();
  static float shadowDistance();
  static bool supportsMainLightShadows();
  static int mainLightShadowmapResolution();
  static ShadowCascadesOption shadowCascadeOption();
  static bool supportsSoftShadows();

  static inline std::array<float, static_cast<size_t>(Setting::CustomQuality_Max)> CustomSettings{};
  static inline bool QualityManagerInited = false;
  static inline qx::OverrideQuality OverrideQuality = qx::OverrideQuality::Quality_None;

 private:
  static bool Switch(Setting setting);
  static void SetSwitch(Setting setting, bool on, bool marks_custom);
  static int Level(Setting setting);
  static void SetLevel(Setting setting, int level, bool marks_custom);
};

}  // namespace qx
