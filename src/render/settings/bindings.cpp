/*
 * Makes the render settings available to Lua scripts: material helpers, scene components, the
 * depth-of-field manager and the quality options. RegisterRenderSettings does it all in one pass,
 * with one class entry after another. Types that hold no state are bound through small lambdas
 * that forward to static functions, while the components rely mostly on fields described
 * elsewhere.
 */
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "engine/lua/binder.h"
#include "render/settings/custom_quality_manager.h"
#include "render/settings/depth_of_field_manager.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_material_helper.h"
#include "render/settings/object_outline.h"
#include "render/settings/pipeline_post.h"
#include "render/settings/quality_adapter.h"
#include "render/settings/system_setting_helper.h"
#include "render/settings/time_of_day_animation.h"
#include "render/settings/weather_zone.h"

namespace qx {

// The quoted names are what scripts look up. A C++ function can be renamed freely as long as its
// string stays, but a changed string breaks the scripts that use it.
void RegisterRenderSettings() {
  using Helper = GameMaterialHelper;
  using M = const Ref<Material>&;
  using T = const Ref<Texture>&;
  // Two names are bound twice and told apart by their arguments. GetRuntimeShader looks a shader
  // up by name, but given a material it does nothing and returns nothing. ShaderKeyword takes a
  // name and a switch, with or without a material in front. The lambdas pick the overload, which
  // the bare address of an overloaded function would leave ambiguous.
  lua::Class<GameMaterialHelper>("GameMaterialHelper")
      .StaticProperty("SkinBoobTexture", &Helper::SkinBoobTexture)
      .Static("EnableEmission", &Helper::EnableEmission)
      .Static("GetShaderName", &Helper::GetShaderName)
      .Static("GetRuntimeShader", [](std::string_view name) { return Helper::GetRuntimeShader(name); })
      .Static("GetRuntimeShader", [](M) {})
      .Static("SetMaterialZTest", &Helper::SetMaterialZTest)
      .Static("SetMaterialZWriteZTest", &Helper::SetMaterialZWriteZTest)
      .Static("ShaderKeyword", [](std::string_view key, bool on) { Helper::ShaderKeyword(key, on); })
      .Static("ShaderKeyword",
              [](M material, std::string_view key, bool on) { Helper::ShaderKeyword(material, key, on); })
      .Static("ApplyMaterialDiffuse", &Helper::ApplyMaterialDiffuse)
      .Static("ApplyMaterialNormalTexture", &Helper::ApplyMaterialNormalTexture)
      .Static("ApplyMaterialMetalicAOSmoothTexture", &Helper::ApplyMaterialMetalicAOSmoothTexture)
      .Static("ApplyMaterialFeature", &Helper::ApplyMaterialFeature)
      .Static("ApplyMaterialWetness", &Helper::ApplyMaterialWetness)
      .Static("ApplyMaterialSkin", &Helper::ApplyMaterialSkin)
      .Static("ApplyMaterialSkinBoobTexture", &Helper::ApplyMaterialSkinBoobTexture)
      .Static("ApplyMaterialBaseColor", &Helper::ApplyMaterialBaseColor)
      .Static("ApplyMaterialHairColor", &Helper::ApplyMaterialHairColor)
      .Static("ApplyMaterialSkinDecal",
              [](M material, T texture) { Helper::ApplyMaterialSkinDecal(material, texture); });

  // Bound without a constructor entry, since both functions are static and are called on the class
  // itself.
  lua::Class<SkyDayCycleSetting>("SkyDayCycleSetting")
      .Static("UpdateTimeOfDayInfo", &SkyDayCycleSetting::UpdateTimeOfDayInfo)
      .Static("ApplyTimeGo", &SkyDayCycleSetting::ApplyTimeGo);
  // Their stored fields need no lines.
  lua::Class<ObjectOutline, Component>("ObjectOutline")
      .Static("RegigstOutlineByInstanceInfoID", &ObjectOutline::RegigstOutlineByInstanceInfoID)
      .Static("UnregistOutlineByInstanceInfoID", &ObjectOutline::UnregistOutlineByInstanceInfoID);
  // This and the next few entries give just a name and, for components, the base.
  lua::Class<WeatherFx, Component>("WeatherFx");
  lua::Class<WeatherZone, Component>("WeatherZone");
  // Unlike its neighbours it is bound without Component as its base.
  lua::Class<WeatherProfile>("WeatherProfile");
  lua::Class<DynamicBlur, Component>("DynamicBlur");
  lua::Class<VolumeLight, Component>("VolumeLight");
  lua::Class<AtmosphereFog, Component>("AtmosphereFog");
  // Scripts reach the one manager through Instance, which is fetched by a function at each read
  // and handed over as a handle. The three methods are then called on that object.
  lua::Class<DepthOfFieldManager>("DepthOfFieldManager")
      .StaticProperty("Instance", [] { return Handle(&DepthOfFieldManager::Instance()); })
      .Method("SetDepthOfField", &DepthOfFieldManager::SetDepthOfField)
      .Method("SetImmutableDepthOfField", &DepthOfFieldManager::SetImmutableDepthOfField)
      .Method("ClearBlur", &DepthOfFieldManager::ClearBlur);

  // The settings screen makes these and asks them; they hold nothing.
  lua::Class<QualityAdapter>("QualityAdapter")
      .New<>()
      .Method("InitGameQuality",
              [](QualityAdapter&, std::string_view path) { QualityAdapter::InitGameQuality(path); })
      .Method("GetGameQuality", [](QualityAdapter&) { return QualityAdapter::GetGameQuality(); });
  // Scripts call these as methods on an object they made, so each lambda takes that object and
  // ignores it. Two helpers made by different scripts therefore act on the same settings.
  lua::Class<SystemSettingHelper>("SystemSettingHelper")
      .New<>()
      .Method("UpdateQualitySetting",
              [](SystemSettingHelper&, unsigned type, unsigned value) {
                // Both numbers arrive unsigned and are passed on unchanged; this binding checks no
                // range.
                SystemSettingHelper::UpdateQualitySetting(type, value);
              })
      .Method("GetQualitySettingValue",
              [](SystemSettingHelper&, unsigned type) {
                return SystemSettingHelper::GetQualitySettingValue(type);
              })
      .Method("GetCurrentGameVersion",
              [](SystemSettingHelper&) { return SystemSettingHelper::GetCurrentGameVersion(); })
      .Method("EnableMultiTouch",
              [](SystemSettingHelper&, bool on) { SystemSettingHelper::EnableMultiTouch(on); })
      .Constant("ChangeQuality", std::string(SystemSettingHelper::ChangeQuality))
      .Constant("SystemSettingSwitchOn", SystemSettingHelper::SystemSettingSwitchOn)
      .Constant("SystemSettingSwitchOff", SystemSettingHelper::SystemSettingSwitchOff);
}

}  // namespace qx
