/*
 * Turns the frame's wind and weather into shader globals, draws the rain and blurs the picture.
 * UpdateGlobalWind leaves the wind in EngineRenderSettings, where RainDirection picks it up.
 * DoWeatherFx does the same with rain, wetness and snow, and PrepareCamera and DrawRainDome use
 * whatever it wrote last, so it has to run before the dome is drawn. For the blur, DoDynamicBlur
 * decides and sets the keyword, BlurPicture fills the textures, and ReleaseBlur clears them from
 * the globals afterwards.
 */
#include "render/settings/pipeline_weather.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/command_list.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "render/settings/camera_render_data.h"
#include "render/settings/custom_quality_manager.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/render_pipeline.h"
#include "render/settings/weather_zone.h"

namespace qx {
namespace {

using Settings = EngineRenderSettings;
using Quality = CustomQualityManager;

constexpr PropertyId kWindDirection = "_GlobalWindDirection", kWindParam = "_GlobalWindParam";
constexpr PropertyId kWeatherParam = "_GlobalWeatherParam", kUseSkyReflection = "_GlobalUseSkyReflection";
constexpr PropertyId kArenaType = "_ArenaType";
constexpr PropertyId kRainUVData = "_RainUVData", kRainColor = "_RainColor";
constexpr PropertyId kRainLayerDistances = "_RainLayerDistances", kRainRippleScale = "_RainRippleScale";
constexpr PropertyId kRainDirection = "_RainDirection", kObjectToWorld = "_ObjectToWorld";
constexpr PropertyId kWeatherRain = "_WEATHER_RAIN";
constexpr PropertyId kWetness = "_WEATHER_WETNESS", kSkyReflectionsOff = "_SKYREFLECTIONS_OFF";
constexpr PropertyId kBlurIntensity = "_BlurIntensity", kDynamicBlur = "_DYNAMIC_BLUR";
constexpr PropertyId kBlitTexture = "_BlitTexture", kBlurMaskTexture = "_BlurMaskTexture";
constexpr PropertyId kBlurTmpTexture = "_BlurTmpTexture", kBlurTexture = "_BlurTexture";
constexpr PropertyId kRainRippleTex = "_RainRippleTex", kNoiseTexture = "_NoiseTexture";
constexpr PropertyId kSoftParticlesOff = "_SOFTPARTICLES_OFF",
                     kSpecularHighlightsOff = "_SPECULARHIGHLIGHTS_OFF";
constexpr PropertyId kNormalMapOff = "_NORMALMAP_OFF", kTerrainAdvancedTiling = "_TERRAIN_ADV_TILING";
constexpr PropertyId kTerrainBlendHeight = "_TERRAIN_BLEND_HEIGHT",
                     kTerrainBlendingOff = "_TERRAIN_BLENDING_OFF";
constexpr PropertyId kGizmosCenter = "_GlobalGizmosCenter", kGizmosRadius = "_GlobalGizmosRadius";
constexpr PropertyId kGizmosColor = "_GlobalGizmosColor", kGizmosOverlapRect = "_GlobalGizmosOverlapRect";

constexpr float kDomeScale = 1.5f;
constexpr float kLeastBlur = 0.001f;
constexpr float kBlurTextureScale = 0.75f;

bool WeatherOn(const CameraRenderData* data) { return !data || data->enableWeatherFx; }
bool UsesSkyReflection(const CameraRenderData* data) { return !data || data->m_useSkyReflection; }

// Drops in a grid of cells, one to a cell, for the rings that rain makes on wet ground: red is the distance
// from the drop's centre (1 at its widest ring), green when in the cycle it falls, blue whether the texel
// lies within a drop.
Ref<Texture> MakeRainRipple() {
  // A cell is 128 / 4 = 32 texels wide and a drop's radius is 0.42 * 32 = 13.44. That leaves 32 -
  // 26.88 = 5.12 texels of play, so the jitter moves a centre by at most 2.56 from the cell's
  // middle and a drop never crosses into the next cell. Each cell can therefore be filled without
  // looking at its neighbours.
  constexpr int kSide = 128, kCells = 4, kCell = kSide / kCells;
  constexpr float kRadius = 0.42f * kCell;
  Image image(kSide, kSide);
  // The seed is fixed, so each run makes the same picture. The arithmetic is unsigned and wraps by
  // definition; next() gives 16 bits of it, 0 to 65535.
  uint32_t seed = 0x9e3779b9u;
  const auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8 & 0xffff; };
  for (int cell_y = 0; cell_y < kCells; ++cell_y) {
    for (int cell_x = 0; cell_x < kCells; ++cell_x) {
      // Three numbers are drawn for each cell, in the order phase, x, y; another order gives
      // another pattern.
      const float phase = static_cast<float>(next()) / 65535.0f;
      const float jitter_x = static_cast<float>(next()) / 65535.0f - 0.5f,
                  jitter_y = static_cast<float>(next()) / 65535.0f - 0.5f;
      const Vector2 centre(cell_x * kCell + kCell / 2 + jitter_x * (kCell - 2 * kRadius),
                           cell_y * kCell + kCell / 2 + jitter_y * (kCell - 2 * kRadius));
      for (int y = cell_y * kCell; y < (cell_y + 1) * kCell; ++y) {
        for (int x = cell_x * kCell; x < (cell_x + 1) * kCell; ++x) {
          // Measured from the texel's middle in units of the radius: 3.36 texels away is 0.25 and
          // is stored as 64. Beyond the radius red stays at 255, so only blue tells the rim from
          // the ground outside.
          const float distance = Length(Vector2(x + 0.5f, y + 0.5f) - centre) / kRadius;
          image.pixels[static_cast<size_t>(y * kSide + x)] = {
              static_cast<uint8_t>(RoundToInt(Clamp01(distance) * 255)),
              static_cast<uint8_t>(RoundToInt(phase * 255)), static_cast<uint8_t>(distance <= 1 ? 255 : 0),
              255};
        }
      }
    }
  }
  return MakeAsset<Texture>(std::move(image));
}

// The rain material, the dome drawn around the camera, the rings of drops and the screen blur's material.
// No noise is authored, so surfaces that ask for it see black.
struct WeatherResource {
  // Built at the first call and never deleted, so its assets are not destroyed among the other
  // statics at exit. The initialisers follow the order of the fields below; the nullptr is
  // noiseTexture.
  static WeatherResource& Get() {
    static auto& resource =
        *new WeatherResource{MakeAsset<Material>(Shader::BuiltIn("rain")), Mesh::Of(Primitive::Sphere),
                             MakeRainRipple(), nullptr, MakeAsset<Material>(Shader::BuiltIn("blur"))};
    return resource;
  }
  Ref<Material> rainFxMaterial;
  Ref<Mesh> rainDome;
  Ref<Texture> rainRipple, noiseTexture;
  Ref<Material> blurMaterial;
};

// Whether the blur's textures are held for a camera that is being drawn.
bool holding_blur = false;

}  // namespace

void PipelineWeather::UpdateGlobalWind(const RenderPipelineAsset& asset, float delta_time) {
  float direction = asset.GlobalWindDir, amplitude = asset.GlobalWindAmplitude, speed = asset.GlobalWindSpeed,
        scale = asset.GlobalWindScale;
  // The override replaces all four values together; none of the asset's wind is mixed in.
  if (Settings::OverrideGlobalWindParams) {
    direction = Settings::OverrideGlobalWindDir;
    amplitude = Settings::OverrideGlobalWindAmplitude;
    speed = Settings::OverrideGlobalWindSpeed;
    scale = Settings::OverrideGlobalWindScale;
  }
  // The phase is summed step by step instead of being speed times total time, so a change of speed
  // alters how fast the waves move from here on but does not make them jump. Speed 2 over half a
  // second adds 1.
  WindPhase += speed * delta_time;
  const Vector3 wind = AngleAxis(direction, kUp) * kForward;
  Settings::GlobalWindDir = wind;
  Settings::GlobalWindSpeed = speed;
  ShaderGlobals().SetVector(kWindDirection, Vector4(Normalized(wind), 0));
  // The last component is this frame's step, so a shader gets the previous frame's phase as z - w.
  ShaderGlobals().SetVector(kWindParam, {amplitude, scale, WindPhase, speed * delta_time});
}

void PipelineWeather::PrepareCamera(const CameraRenderData* data) {
  // Porosity is passed as its reciprocal, 0.5 as 2. The floor of 0.001 keeps a porosity of zero
  // from dividing by zero and limits the result to 1000.
  ShaderGlobals().SetVector(kWeatherParam, {Settings::WeatherFxRainWetness,
                                            1 / std::max(0.001f, Settings::WeatherFxRainWetPorosity),
                                            Settings::WeatherInvSnowness, Settings::WeatherRainIntensity});
  ShaderGlobals().SetFloat(kUseSkyReflection, UsesSkyReflection(data) ? 1.0f : 0.0f);
  // A camera whose data sets enableRenderFeathure counts as outside the arena even while the game
  // is in one; a camera without data follows the game.
  const bool arena = Settings::IsInArena && !(data && data->enableRenderFeathure);
  ShaderGlobals().SetFloat(kArenaType, arena ? 1.0f : 0.0f);
}

void PipelineWeather::SetSurfaceKeywords(const CameraRenderData* data) {
  // A camera with culling off leaves the global keywords as the camera before it set them. One
  // without data goes on and sets them.
  if (data && !data->m_enableCull) return;
  ShaderInputs& globals = ShaderGlobals();
  // Keywords ending in _OFF are set when the feature is not wanted, hence the negations.
  globals.SetKeyword(kSoftParticlesOff, !Quality::enableSoftParticle());
  globals.SetKeyword(kSpecularHighlightsOff, !Quality::enableGGXHlghlight());
  globals.SetKeyword(kNormalMapOff, !Quality::enableNormalmap());
  globals.SetKeyword(kWetness, Settings::EnableWeatherWetnessFx() && Quality::enableWetness());
  // Advanced tiling needs both cheaper options to be off: fast tiling and the simple vegetation
  // detail.
  globals.SetKeyword(kTerrainAdvancedTiling,
                     !Quality::enableTerrainFastTilling() && !Quality::enableVegetationLODSimple());
  globals.SetKeyword(kTerrainBlendHeight, Quality::enableTerrainHeightBlend());
  globals.SetKeyword(kTerrainBlendingOff, !Quality::enableTerrainMeshBlending());
  globals.SetKeyword(kSkyReflectionsOff, !UsesSkyReflection(data));
  const Ref<Texture>& noise = WeatherResource::Get().noiseTexture;
  globals.SetTexture(kNoiseTexture, noise ? noise : Texture::Black());
}

// Works in three steps: the values come from the running volume or the defaults, the override
// replaces some of them, and a camera without weather then zeroes them. Porosity, wind limit,
// distances and ripple scale have no override and still come from the volume.
void PipelineWeather::DoWeatherFx(const CameraRenderData* data) {
  const Handle<WeatherFx> volume = WeatherFx::Current();
  WeatherFx blended;  // Its defaults where no volume runs.
  const WeatherFx& fx = volume ? *volume : blended;
  float rain = fx.rainIntensity, wetness = fx.wetnessIntensity, snow = fx.snowIntensity;
  Color color = fx.rainColor;
  if (Settings::OverrideWeatherParams) {
    rain = Settings::OverrideWeatherRainIntensity;
    wetness = Settings::OverrideWeatherWetness;
    snow = Settings::OverrideWeatherSnowIntensity;
    color = {Settings::OverrideWeatherRainColor.r, Settings::OverrideWeatherRainColor.g,
             Settings::OverrideWeatherRainColor.b, color.a};
  }
  // Snow is stored inverted, so 0.3 becomes 0.7 and 1 means no snow. A camera without weather must
  // get 1 here, not 0.
  if (WeatherOn(data)) {
    Settings::WeatherInvSnowness = 1 - snow;
  } else {
    rain = wetness = 0;
    Settings::WeatherInvSnowness = 1;
  }
  // Written even when there is no rain, because these values are shared by the cameras: otherwise
  // one without weather would keep the rain of the camera before it.
  Settings::WeatherFxRainWetness = wetness;
  Settings::WeatherFxRainWetPorosity = fx.wetnessPorosity;
  Settings::WeatherFxMaxWindSpeed = fx.rainMaxWindSpeed;
  Settings::WeatherRainIntensity = rain;
  // The material keeps its old values here, which does no harm as DrawRainDome tests the same
  // intensity and does not draw.
  if (rain <= 0) return;
  Material& material = *WeatherResource::Get().rainFxMaterial;
  material.SetVector(kRainUVData, {fx.rainUVScale.x, fx.rainUVScale.y, fx.rainUVOffset.x, fx.rainUVOffset.y});
  // The fourth component carries the rain's intensity in place of the colour's alpha.
  material.SetVector(kRainColor, {color.r, color.g, color.b, rain});
  // The second component is the depth of the rain's range, not its far end: near 5 and far 30 give
  // 5 and 25.
  material.SetVector(kRainLayerDistances,
                     {fx.nearDistance, fx.farDistance - fx.nearDistance, fx.rainScreenIntensity, 0});
  ShaderGlobals().SetFloat(kRainRippleScale, fx.rainRippleScale);
}

Vector3 PipelineWeather::RainDirection() {
  // The share of the wind limit that is reached, 0 to 1; the floor of 0.1 avoids dividing by a
  // limit of zero.
  const float t = Clamp01(Settings::GlobalWindSpeed / std::max(0.1f, Settings::WeatherFxMaxWindSpeed));
  // The vector points up, not down: without wind it is kUp. At the limit it is up minus the wind,
  // a lean of 45 degrees for a level wind of length 1; half the limit gives 22.5.
  return Slerp(kUp, Normalized(kUp - Settings::GlobalWindDir), t);
}

void PipelineWeather::DrawRainDome(Camera& camera) {
  // Switched off first, so that the early return does not leave the rain of the camera before on
  // for this one.
  ShaderGlobals().SetKeyword(kWeatherRain, false);
  const WeatherResource& resource = WeatherResource::Get();
  if (Settings::WeatherRainIntensity <= 0 || !resource.rainFxMaterial || !resource.rainDome) {
    ShaderGlobals().SetVector(kRainDirection, {0, 1, 0, 0});
    return;
  }
  const Vector3 direction = RainDirection();
  ShaderGlobals().SetVector(kRainDirection, Vector4(direction, 0));
  // Centred on the camera, so the viewer cannot leave the dome, and turned so that its upright
  // axis lies along the rain.
  const Matrix4 dome =
      Compose(camera.Object().Position(), FromToRotation(kUp, direction), Vector3(kDomeScale));
  // The material gets the same matrix that the instanced draw gets below; the two must agree.
  resource.rainFxMaterial->SetMatrix(kObjectToWorld, dome);
  const Matrix4 matrices[] = {dome};
  Graphics::DrawInstanced(resource.rainDome, resource.rainFxMaterial, matrices,
                          {.shadows = ShadowCasting::Off,
                           .receive_shadows = false,
                           .layer = camera.Object().Layer(),
                           .camera = Handle(&camera)});
  if (Quality::enableRainripple())
    ShaderGlobals().SetTexture(kRainRippleTex, resource.rainRipple ? resource.rainRipple : Texture::Black());
  // Switched on last, once the direction and the ripples are in place.
  ShaderGlobals().SetKeyword(kWeatherRain, true);
}

// The override replaces the volume's three values as a whole. Only the volume's are clamped to 0
// to 1; the override's are taken as they stand.
Vector3 PipelineWeather::DynamicBlurValues() {
  Vector3 blur{0, 0, 0};
  if (const Handle<DynamicBlur> volume = DynamicBlur::Current())
    blur = {Clamp01(volume->blurIntensity), Clamp01(volume->grayIntensity), Clamp01(volume->maskIntensity)};
  if (Settings::OverrideDynamicBlur)
    blur = {Settings::OverrideDynamicBlurIntensity, Settings::OverrideDynamicBlurGray,
            Settings::OverrideDynamicBlurMaskIntensity};
  // Too weak a blur drops grey and mask with it: 0.0005 with a full grey of 1 gives all zeros.
  return blur.x < kLeastBlur ? Vector3{0, 0, 0} : blur;
}

Vector2Int PipelineWeather::BlurTextureSize(Vector2Int target) {
  const auto even = [](int pixels) {
    // The cast drops the fraction, then halving and doubling rounds down to an even number: 900 *
    // 0.75 = 675 becomes 674. A side of 2 pixels or fewer gives 0, which BlurPicture refuses.
    return static_cast<int>(static_cast<float>(pixels) * kBlurTextureScale) / 2 * 2;
  };
  return {even(target.x), even(target.y)};
}

bool PipelineWeather::DoDynamicBlur(Material& composition) {
  const Vector3 blur = DynamicBlurValues();
  // Without a usable material the strengths are published as zero and the keyword stays off, so
  // the composition does not look for a blur that nobody made.
  const bool blurring =
      blur.x > 0 && WeatherResource::Get().blurMaterial && WeatherResource::Get().blurMaterial->shader;
  ShaderGlobals().SetVector(kBlurIntensity, Vector4(blurring ? blur : Vector3(0), 0));
  composition.SetKeyword(kDynamicBlur, blurring);
  return blurring;
}

bool PipelineWeather::BlurPicture(const Ref<RenderTexture>& picture) {
  const Vector2Int size = BlurTextureSize({picture->Width(), picture->Height()});
  // Tested before any texture is taken, so this return leaves nothing to release.
  if (std::min(size.x, size.y) < 2) return false;
  const TargetSpec spec{.width = size.x, .height = size.y};
  const Ref<RenderTexture> first = RenderTexture::Temporary(spec), second = RenderTexture::Temporary(spec);
  const Handle<DynamicBlur> volume = DynamicBlur::Current();
  const Ref<Texture>& mask = volume && volume->blurMask ? volume->blurMask : Texture::Black();
  const Ref<Material>& material = WeatherResource::Get().blurMaterial;
  CommandList commands;
  // The commands run in the order recorded, so the source is bound anew before each blit: pass 0
  // goes from the picture to the first texture, pass 1 from the first to the second. It is unbound
  // at the end so that the global does not go on naming the first.
  commands.SetGlobalTexture(kBlitTexture, picture);
  commands.SetGlobalTexture(kBlurMaskTexture, mask);
  commands.Blit(picture, first, material, 0);
  commands.SetGlobalTexture(kBlitTexture, first);
  commands.Blit(first, second, material, 1);
  commands.SetGlobalTexture(kBlitTexture, nullptr);
  commands.Run();
  ShaderGlobals().SetTexture(kBlurTmpTexture, first);
  ShaderGlobals().SetTexture(kBlurTexture, second);
  // Tells ReleaseBlur that there are globals to clear.
  holding_blur = true;
  return true;
}

void PipelineWeather::ReleaseBlur() {
  // The flag is taken and cleared in one step, so a call for a camera that did not blur, or a
  // second call, does nothing.
  if (!std::exchange(holding_blur, false)) return;
  ShaderGlobals().SetTexture(kBlurTmpTexture, nullptr);
  ShaderGlobals().SetTexture(kBlurTexture, nullptr);
  ShaderGlobals().SetTexture(kBlurMaskTexture, nullptr);
}

void PipelineWeather::UpdateGizmos() {
  const Vector2 radius = Settings::GlobalGizmosRadius;
  const Color color = Settings::GlobalGizmosColor;
  // With an outer radius of zero the marker is fully transparent, whatever its colour.
  const float alpha = radius.y > 0 ? color.a : 0;
  // The narrower the ring, the larger the factor: radii 4 and 5 give 0.2, published squared as
  // 0.04. The floor keeps equal radii from dividing by zero.
  const float edge = 0.2f / std::max(0.0001f, radius.y - radius.x);
  ShaderGlobals().SetVector(kGizmosCenter, Vector4(Settings::GlobalGizmosCenter, 0));
  ShaderGlobals().SetVector(kGizmosRadius, {radius.x * radius.x, radius.y, edge * edge, 0});
  // Colour is multiplied by alpha beforehand, so (1, 0.5, 0) at alpha 0.5 is sent as (0.5, 0.25,
  // 0), and an alpha of 0 clears it altogether.
  ShaderGlobals().SetVector(kGizmosColor, {color.r * alpha, color.g * alpha, color.b * alpha, alpha});
  ShaderGlobals().SetVector(kGizmosOverlapRect, Settings::GlobalGizmosOverlapRect);
}

}  // namespace qx
