/*
 * Makes materials, particles and lamps follow the hour, the rain and the distance to the camera.
 * Each component samples its gradients and curves at the published time of day, multiplies the
 * result by a rain factor, and hides or switches off what has become too weak to see.
 * SkyDayCycleSetting works at the other end: it sets the sky's clock, from which the published
 * hour is taken. Gradients run over a day fraction from 0 to 1 and curves over hours from 0 to 24,
 * so the two must not be mixed up.
 */
#include "render/settings/time_of_day_animation.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/graphics/light.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/graphics/sky.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"
#include "render/view/camera_helper.h"

namespace qx {

QX_ENUM(TimeOfDayParticle::RT, {"Color", TimeOfDayParticle::RT::Color},
        {"Alpha", TimeOfDayParticle::RT::Alpha}, {"All", TimeOfDayParticle::RT::All});
QX_TYPE(MaterialPropItem) {
  type.Field("ColorID", &MaterialPropItem::ColorID).Field("ColorMode", &MaterialPropItem::ColorMode);
  type.Field("Hdr", &MaterialPropItem::Hdr).Field("Color", &MaterialPropItem::Color);
  type.Field("RenderCurve", &MaterialPropItem::RenderCurve);
  type.Field("DistanceFadeCurve", &MaterialPropItem::DistanceFadeCurve);
}
QX_TYPE(MaterialColorModify, Component) {
  type.Field("UseLateUpdate", &MaterialColorModify::UseLateUpdate);
  type.Field("UseMaterialBlock", &MaterialColorModify::UseMaterialBlock);
  type.Field("RainDisabled", &MaterialColorModify::RainDisabled);
  type.Field("Items", &MaterialColorModify::Items);
  type.Field("EnableOptimized", &MaterialColorModify::EnableOptimized);
  type.Field("BoundRadius", &MaterialColorModify::BoundRadius);
}
QX_TYPE(TimeOfDayParticle::ParticleItem) {
  using Item = TimeOfDayParticle::ParticleItem;
  type.Field("Renderer", &Item::Renderer).Field("Particle", &Item::Particle).Field("R", &Item::R);
  type.Field("UpdateParticles", &Item::UpdateParticles).Field("Color", &Item::Color);
  type.Field("DistanceFadeCurve", &Item::DistanceFadeCurve).Field("DefaultLayer", &Item::DefaultLayer);
}
QX_TYPE(TimeOfDayParticle, Component) {
  type.Field("Particles", &TimeOfDayParticle::Particles).Field("Debug", &TimeOfDayParticle::Debug);
  type.Field("DebugTime", &TimeOfDayParticle::DebugTime).Field("UpdateTime", &TimeOfDayParticle::UpdateTime);
  type.Field("EnableOptimized", &TimeOfDayParticle::EnableOptimized);
  type.Field("RainDisabled", &TimeOfDayParticle::RainDisabled);
  type.Field("BoundRadius", &TimeOfDayParticle::BoundRadius);
}
QX_TYPE(LightOptimize, Component) {
  type.Field("EnableOptimize", &LightOptimize::EnableOptimize);
  type.Field("RainDisabled", &LightOptimize::RainDisabled);
  type.Field("DynamicIntensity", &LightOptimize::DynamicIntensity);
  type.Field("DynamicColor", &LightOptimize::DynamicColor);
  type.Field("DynamicPosition", &LightOptimize::DynamicPosition);
  type.Field("DynamicToggle", &LightOptimize::DynamicToggle);
  type.Field("DynamicLightColor", &LightOptimize::DynamicLightColor);
  type.Field("DynamicLightIntensity", &LightOptimize::DynamicLightIntensity);
  type.Field("DynamicLightPositionX", &LightOptimize::DynamicLightPositionX);
  type.Field("DynamicLightPositionY", &LightOptimize::DynamicLightPositionY);
  type.Field("DynamicLightPositionZ", &LightOptimize::DynamicLightPositionZ);
  type.Field("DynamicLightToggle", &LightOptimize::DynamicLightToggle);
}
QX_TYPE(SkyDayCycleSetting, Component) {}

namespace {

constexpr float kHoursInDay = 24;
constexpr float kLeastShown = 0.01f;  // Weaker than this, a colour is as good as gone.
constexpr int kCameraPlanes = 4;      // Left, right, near and far.
constexpr int kHiddenLayer = 13;      // The reflection layer, which the game camera never draws.
// Indexed by GetShaderID, so its order decides which property a ColorID means, and kBrightness
// must keep pointing at the float.
constexpr PropertyId kColorIds[] = {MaterialPropItem::ColorStrings[0], MaterialPropItem::ColorStrings[1],
                                    MaterialPropItem::ColorStrings[2], MaterialPropItem::ColorStrings[3]};
constexpr int kBrightness = 2;  // The one item that is a float.

// A curve without keys means no fading, not full fading.
float FadeOf(const Curve& curve, float distance) { return curve.keys.empty() ? 1 : curve.Evaluate(distance); }

// Fills a gradient only when it has neither colour nor alpha keys; one with just one kind is left
// alone. The result is opaque white over the whole range, which changes nothing it multiplies.
void MakeGradientWhite(Gradient& gradient) {
  if (!gradient.color_keys.empty() || !gradient.alpha_keys.empty()) return;
  gradient.color_keys = {{kWhite, 0}, {kWhite, 1}};
  gradient.alpha_keys = {{1, 0}, {1, 1}};
}

// Gives an empty curve the same value from 0 to end_time, so MakeLine(RenderCurve, 24, 1) shows
// the item all day. A curve with keys is not touched.
void MakeLine(Curve& curve, float end_time, float value) {
  if (curve.keys.empty()) curve = Curve::Linear(0, value, end_time, value);
}

// One shared block for every component that writes through one.
PropertyBlock& SharedBlock() {
  // It still holds what the last component wrote, so whoever takes it must clear it first, as
  // UpdateMaterial does.
  static PropertyBlock& block = *new PropertyBlock;
  return block;
}

// The alpha that a material's colour had before an item that keeps it first faded it. Such an item writes
// into the material that it reads, so each frame starts again from this, instead of fading what the last one
// wrote until nothing is left. Materials are few, and an entry is taken once, so the search costs little.
float AuthoredAlpha(const Material& material, PropertyId id) {
  struct Entry {
    const Material* material;
    std::weak_ptr<const Asset> alive;  // An entry of a material that is gone is given to the next.
    PropertyId id;
    float alpha;
  };
  static std::vector<Entry>& entries = *new std::vector<Entry>;
  Entry* free = nullptr;
  for (Entry& entry : entries) {
    // Expiry is tested before the address, because a new material may be allocated where a dead
    // one stood and would otherwise inherit its alpha.
    if (entry.alive.expired()) {
      free = &entry;
    } else if (entry.material == &material && entry.id == id) {
      return entry.alpha;
    }
  }
  // The alpha is read from the material at this moment, so the first call must come before the
  // first faded write to it.
  const Entry taken{&material, material.weak_from_this(), id, material.GetColor(id).a};
  // The list grows only when no entry of a dead material was found to reuse.
  free ? void(*free = taken) : void(entries.push_back(taken));
  return taken.alpha;
}

}  // namespace

void MaterialPropItem::Check() {
  MakeGradientWhite(Color);
  MakeLine(RenderCurve, kHoursInDay, 1);
  MakeLine(DistanceFadeCurve, MAX_DISANCE, 1);
}

// Wraps any number into the four properties, negative ones included: 5 gives 1, and -1 gives (-1 +
// 4) % 4 = 3. The index into kColorIds is therefore always in range.
int MaterialPropItem::GetShaderID() const {
  constexpr int count = std::size(kColorIds);
  return ((ColorID % count) + count) % count;
}

void MaterialPropItem::UpdateMaterialProps(const std::vector<Handle<Renderer>>& renders, float rain_factor,
                                           bool use_material_block, PropertyBlock* block,
                                           const std::vector<Ref<Material>>& materials,
                                           const Vector3& position, float time_of_day) const {
  const int shader = GetShaderID();
  const PropertyId id = kColorIds[shader];
  // Held within the length of the fade curve, so everything farther away fades like its end.
  const float distance = std::clamp(Distance(position, CameraHelper::CameraPosition), 0.0f, MAX_DISANCE);
  const float fade = FadeOf(DistanceFadeCurve, distance) * rain_factor;
  const qx::Color c = Color.Evaluate(time_of_day);
  // The gradient above takes the fraction, this curve the hour: 0.75 is sampled at 18.
  const float shown = RenderCurve.keys.empty() ? 1 : RenderCurve.Evaluate(time_of_day * kHoursInDay);

  // The alpha and the fade are tested apart, not as a product: 0.05 and 0.05 remain visible
  // although together they give 0.0025.
  const bool visible = shown > 0.5f && c.a >= kLeastShown && fade >= kLeastShown;
  // Each item switches all the renderers it is given, so with several items the last one decides
  // whether they are shown.
  for (const Handle<Renderer>& renderer : renders)
    if (renderer && renderer->IsEnabled() != visible) renderer->SetEnabled(visible);
  // A hidden item writes nothing, so the material keeps the colour it had when last shown.
  if (!visible) return;

  // Without a block the values go into the material itself and show on everything that uses it.
  PropertyBlock* into = use_material_block ? block : nullptr;
  for (const Ref<Material>& material : materials) {
    if (!material || !material->Has(id)) continue;
    PropertyBlock& target = into ? *into : *material;
    if (shader == kBrightness) {
      // For brightness only the gradient's alpha counts: an alpha of 0.5 at a fade of 0.8 writes
      // 0.4.
      target.SetFloat(id, fade * c.a);
      return;
    }
    const qx::Color m = material->GetColor(id);
    // Only an item that keeps the alpha and writes into the material needs the remembered one.
    // With an alpha of 0.8 and a fade of 0.5 it writes 0.4 each frame; starting from its own
    // result it would go on to 0.2 and 0.1. A block leaves the material unchanged, so there the
    // current alpha will do.
    const float kept_alpha = ColorMode == 0 && !into ? AuthoredAlpha(*material, id) : m.a;
    // Mode 0 takes the gradient's colour and keeps the alpha, mode 2 takes both from the gradient,
    // and any other mode takes only its alpha.
    qx::Color written = ColorMode == 0   ? qx::Color{c.r, c.g, c.b, kept_alpha}
                        : ColorMode == 2 ? c
                                         : qx::Color{m.r, m.g, m.b, c.a};
    written.a *= fade;
    target.SetColor(id, written);
  }
}

void MaterialColorModify::OnEnable() {
  sTransform = &Object();
  // The renderers are gathered once per enabling; a child added later is not driven until the
  // component is enabled again.
  CachedRenders = Object().GetComponentsInChildren<Renderer>();
  CollectMaterials();
  UpdateManager::RegistUpdater(*this);
}

// Lists each material once, even if several renderers share it, so it is not written twice for one
// item. An empty slot sets materials_pending_, which makes UpdateMaterial collect again each time
// until no slot is empty.
void MaterialColorModify::CollectMaterials() {
  CachedMaterial.clear();
  materials_pending_ = false;
  for (const Handle<Renderer>& renderer : CachedRenders) {
    if (!renderer) continue;
    for (const Ref<Material>& material : renderer->materials) {
      if (!material) {
        materials_pending_ = true;
      } else if (std::ranges::find(CachedMaterial, material) == CachedMaterial.end()) {
        CachedMaterial.push_back(material);
      }
    }
  }
}

void MaterialColorModify::OnDisable() { UpdateManager::UnregistUpdater(*this); }

// Both callbacks arrive in any case; UseLateUpdate lets just one of them do the work.
void MaterialColorModify::OnUpdate(float) {
  if (!UseLateUpdate) UpdateMaterial();
}

void MaterialColorModify::OnLateUpdate(float) {
  if (UseLateUpdate) UpdateMaterial();
}

void MaterialColorModify::UpdateMaterial() {
  // Without materials the items still show and hide the renderers.
  if (CachedRenders.empty()) return;
  if (materials_pending_) CollectMaterials();
  const Vector3 position = Object().Position();
  // Out of view nothing is written: the renderers keep their last colours and whether they are
  // shown.
  if (EnableOptimized && !CameraHelper::IsSphereInteract(position, BoundRadius, kCameraPlanes)) return;
  PropertyBlock* block = nullptr;
  if (UseMaterialBlock) {
    block = &SharedBlock();
    block->Clear();
  }
  // DebugTime is a fraction of the day here, while LightOptimize takes its own in hours.
  const float t = DebugColor ? DebugTime : EngineRenderSettings::DayOfTimeNormalized;
  const float rain = EngineRenderSettings::GetWeatherRainFactor(RainDisabled);
  for (const MaterialPropItem& item : Items)
    item.UpdateMaterialProps(CachedRenders, rain, UseMaterialBlock, block, CachedMaterial, position, t);
  // Handed over after all the items have written, so one block carries the properties of them all.
  // It replaces what the renderers' properties held before.
  if (block)
    for (const Handle<Renderer>& renderer : CachedRenders)
      if (renderer) renderer->properties = *block;
}

void TimeOfDayParticle::ParticleItem::Check() {
  MakeGradientWhite(Color);
  MakeLine(DistanceFadeCurve, MAX_DISANCE, 1);
}

void TimeOfDayParticle::OnEnable() {
  sTransform = &Object();
  UpdateManager::RegistUpdater(*this);
  // Run at once, so the particles have the hour's colour without waiting for the first update.
  UpdateParticleColor();
}

void TimeOfDayParticle::OnDisable() { UpdateManager::UnregistUpdater(*this); }

// The renderer must exist and its DefaultLayer must have been noted already, since the layer is
// overwritten here. One that is already off is left on its own layer.
void TimeOfDayParticle::Hide(ParticleItem& item) {
  if (!item.Renderer->IsEnabled()) return;
  item.Renderer->Object().SetLayer(kHiddenLayer);
  item.Renderer->SetEnabled(false);
}

void TimeOfDayParticle::UpdateParticleColor() {
  const Vector3 position = Object().Position();
  if (EnableOptimized && !CameraHelper::IsSphereInteract(position, BoundRadius, kCameraPlanes)) {
    // A flag of 1 means that the particles were hidden when they went out of view, so the later
    // updates out there cost nothing more.
    if (InvisbleFlag == 1) return;
    InvisbleFlag = 1;
    for (ParticleItem& item : Particles) {
      if (!item.Renderer) continue;
      if (item.DefaultLayer == -1) item.DefaultLayer = item.Renderer->Object().Layer();
      Hide(item);
    }
    return;
  }

  // Cleared as soon as the sphere is back in view; the loop below then turns on each renderer
  // whose colour is strong enough.
  InvisbleFlag = 0;
  const float hour = EngineRenderSettings::DayOfTime;
  const float distance = std::clamp(Distance(position, CameraHelper::CameraPosition), 0.0f, MAX_DISANCE);
  const float rain = EngineRenderSettings::GetWeatherRainFactor(RainDisabled);
  for (ParticleItem& item : Particles) {
    if (!item.Particle || !item.Renderer) continue;
    // -1 means not yet noted. It is taken before Hide can move the object to the hidden layer, or
    // showing it again would put it back there.
    if (item.DefaultLayer == -1) item.DefaultLayer = item.Renderer->Object().Layer();
    const qx::Color c = item.Color.Evaluate(hour / kHoursInDay);
    const float k = rain * FadeOf(item.DistanceFadeCurve, distance);
    if (k < kLeastShown || c.a < kLeastShown) {
      Hide(item);
      continue;
    }
    if (!item.Renderer->IsEnabled()) {
      item.Renderer->Object().SetLayer(item.DefaultLayer);
      item.Renderer->SetEnabled(true);
    }
    const qx::Color start = item.Particle->color;
    // Noted once, before the first write below, because the emitter's colour afterwards holds the
    // faded result of the last update.
    if (item.DefaultAlpha < 0) item.DefaultAlpha = start.a;
    // Alpha keeps the emitter's colour and takes the gradient's alpha, Color does the reverse with
    // the noted alpha, and All takes both. The fade comes last and starts from an unfaded alpha
    // each time: 0.8 at a factor of 0.5 gives 0.4, however often it runs.
    qx::Color color = item.R == RT::Alpha ? qx::Color{start.r, start.g, start.b, c.a} : c;
    if (item.R == RT::Color) color.a = item.DefaultAlpha;
    color.a *= k;
    item.Particle->color = color;
  }
}

float LightOptimize::SampleCurve(const Curve& curve, float t, float default_value) {
  return curve.keys.empty() ? default_value : curve.Evaluate(t);
}

Color LightOptimize::SampleColor(const Gradient& gradient, float t) { return gradient.Evaluate(t); }

void LightOptimize::OnEnable() {
  optimzedTime = 1;
  lightTransform = &Object();
  lightObj = Object().GetComponent<Light>();
  // Lamps cast no shadows once enabled here. A directional light is left alone, as it is in
  // LateUpdate.
  if (lightObj && lightObj->type != LightType::Directional) lightObj->shadows = LightShadows::None;
}

// Looks only at the parts that are switched on, and runs at each update, so a part switched on
// later gets its neutral curve before it is sampled. An empty position curve becomes 0, which puts
// the light at its parent's origin on that axis.
void LightOptimize::CheckLight() {
  if (DynamicColor) MakeGradientWhite(DynamicLightColor);
  if (DynamicIntensity) MakeLine(DynamicLightIntensity, kHoursInDay, 1);
  if (DynamicPosition) {
    MakeLine(DynamicLightPositionX, kHoursInDay, 0);
    MakeLine(DynamicLightPositionY, kHoursInDay, 0);
    MakeLine(DynamicLightPositionZ, kHoursInDay, 0);
  }
  if (DynamicToggle) MakeLine(DynamicLightToggle, kHoursInDay, 1);
}

void LightOptimize::LateUpdate() {
  CheckLight();
  if (!lightObj || lightObj->type == LightType::Directional) return;
  optimzedTime -= Time::Delta();
  const float distance = Distance(EngineRenderSettings::GameCameraPosition, Object().Position());
  // With a fade distance of 0, the asset's default, every distance qualifies, and all optimised
  // lamps stay off.
  if (EnableOptimize && distance >= EngineRenderSettings::AddtionLightFadeDistance) {
    EnableLight(false);
    return;
  }
  float factor = EngineRenderSettings::GetWeatherRainFactor(RainDisabled);
  // DebugTime is in hours here: 18 gives a day of 0.75 and, multiplied back, an hour of 18.
  const float day = DebugLight ? DebugTime / kHoursInDay : EngineRenderSettings::DayOfTimeNormalized;
  const float hour = day * kHoursInDay;
  // The toggle curve is a factor, not a switch: 0.5 halves the light, and only a product of 0.01
  // or less turns it off.
  if (DynamicToggle) factor *= SampleCurve(DynamicLightToggle, hour, 1);
  // A lamp that is off is not updated any further; its intensity, colour and position catch up
  // when it comes on.
  if (!EnableLight(factor > kLeastShown)) return;
  // The factor that keeps it on also dims it, so that lamps fade with the rain and the toggle curve's
  // slopes instead of only snapping on and off.
  if (DynamicIntensity)
    lightObj->intensity = SampleCurve(DynamicLightIntensity, hour, 1) * std::min(factor, 1.0f);
  if (DynamicColor) lightObj->color = SampleColor(DynamicLightColor, day);
  if (DynamicPosition)
    Object().SetLocalPosition({SampleCurve(DynamicLightPositionX, hour, 1),
                               SampleCurve(DynamicLightPositionY, hour, 1),
                               SampleCurve(DynamicLightPositionZ, hour, 1)});
}

// Calls the light only when the wanted state changes, and returns that state. If other code
// switches the light, this does not correct it until the wanted state changes again.
bool LightOptimize::EnableLight(bool enable) {
  if (lightToggle != static_cast<int>(enable)) {
    lightToggle = enable;
    if (lightObj) lightObj->SetEnabled(enable);
  }
  return lightToggle == 1;
}

void SkyDayCycleSetting::UpdateTimeOfDayInfo(float day_cycle, float time) {
  // The scripts' numbers would stay in the sky's clock for good, and turn its sun with them.
  if (!std::isfinite(day_cycle) || !std::isfinite(time)) {
    return Log::Error("the length of a day and the time of day must be numbers, not {} and {}", day_cycle,
                      time);
  }
  const Handle<Sky> sky = Sky::Current();
  if (!sky) return;
  constexpr float kSecondsInMinute = 60;
  // The length arrives in minutes and the sky counts seconds, so 24 becomes 1440. Zero and
  // negative lengths both become 0.
  sky->day_length = day_cycle > 0 ? day_cycle * kSecondsInMinute : 0;
  // Hours beyond a day wrap round, 25 becoming 1, so the day fraction derived from the clock stays
  // below 1.
  sky->time_of_day = Repeat(time, kHoursInDay);
  // Called after both fields are set, so the sky never reacts to a new length with an old hour.
  sky->OnFieldsChanged();
}

// Only ever starts the clock, and without a current sky the request is dropped, not kept for a
// later one.
void SkyDayCycleSetting::ApplyTimeGo() {
  if (const Handle<Sky> sky = Sky::Current()) sky->time_goes = true;
}

}  // namespace qx
