#pragma once

#include <vector>

#include "core/services/update_manager.h"
#include "engine/assets/asset.h"
#include "engine/base/handle.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"

// Materials, particles and lights that follow the sky's clock. Gradients of materials and lights are sampled
// at the fraction of the day, their curves at the hour; the particles' gradients at the hour over 24.
namespace qx {

class Light;
class Material;
class ParticleEmitter;
class PropertyBlock;
class Renderer;

// One animated colour property of the materials under a MaterialColorModify.
struct MaterialPropItem {
  static constexpr float MAX_DISANCE = 100;  // Metres over which the fade curve runs.
  static constexpr const char* ColorStrings[] = {"_BaseColor", "_EmissionColor", "_EmissionBrightness",
                                                 "_Color"};

  // Fills what is missing: a white gradient, and curves that keep everything shown at full strength.
  void Check();
  // Which of ColorStrings; ColorID comes from content, so it is taken modulo their number.
  int GetShaderID() const;
  // `position` is the owner's, `time_of_day` the fraction of the day.
  void UpdateMaterialProps(const std::vector<Handle<Renderer>>& renders, float rain_factor,
                           bool use_material_block, PropertyBlock* block,
                           const std::vector<Ref<Material>>& materials, const Vector3& position,
                           float time_of_day) const;

  int ColorID = 0;
  int ColorMode = 2;  // 0 the gradient's colour, 1 its alpha, 2 both.
  bool Hdr = false;   // Carried with the item for the authoring tools.
  Gradient Color;
  Curve RenderCurve = Curve::Linear(0, 1, 24, 1);         // Shown above 0.5, over the hour.
  Curve DistanceFadeCurve = Curve::Linear(0, 1, 100, 1);  // Over the metres to the camera.
};

// Animates colours of the materials under its object over the day, and hides its renderers outside the
// hours that the items give. It does nothing while its sphere is out of view, so what is behind the camera
// keeps its last look.
class MaterialColorModify : public Component, public IUpdateInterface {
 public:
  static inline bool DebugColor = false;
  static inline float DebugTime = 0;

  void OnEnable() override;
  void OnDisable() override;
  bool Validate() override { return static_cast<bool>(sTransform); }
  void OnUpdate(float) override;
  void OnLateUpdate(float) override;
  void UpdateMaterial();

  // Taken when it is enabled.
  std::vector<Handle<Renderer>> CachedRenders;
  std::vector<Ref<Material>> CachedMaterial;
  Handle<SceneObject> sTransform;

  bool UseLateUpdate = true;
  bool UseMaterialBlock = false;  // All such components share one block instead of writing the materials.
  bool RainDisabled = false;      // It dims in rain.
  std::vector<MaterialPropItem> Items;
  bool EnableOptimized = true;
  float BoundRadius = 7.5f;  // Metres.

 private:
  // Takes the distinct materials of the cached renderers.
  void CollectMaterials();

  // A renderer still waited for one of its materials when this was enabled, as those of tiles do while their
  // assets load, so the materials are taken again in each update until none is missing.
  bool materials_pending_ = false;
};

// Colours particle systems over the day, fades them with distance and rain, and hides them on the
// reflection layer, which the game camera never draws.
class TimeOfDayParticle : public Component, public IUpdateInterface {
 public:
  static constexpr float MAX_DISANCE = 200;
  // What the gradient drives: the colour, the alpha, or both.
  enum class RT { Color, Alpha, All };
  struct ParticleItem {
    void Check();

    Handle<qx::Renderer> Renderer;
    Handle<ParticleEmitter> Particle;
    RT R = RT::All;
    // Our particles take the emitter's colour as they are drawn, so the live ones follow it in any case.
    bool UpdateParticles = false;
    Gradient Color;
    Curve DistanceFadeCurve = Curve::Linear(0, 1, MAX_DISANCE, 1);
    int DefaultLayer = -1;
    // The start colour's alpha before the fade first scaled it, for the items whose gradient leaves the alpha
    // alone: the next frame scales that again, not what the last one wrote. Negative until it is taken.
    float DefaultAlpha = -1;
  };

  void OnEnable() override;
  void OnDisable() override;
  bool Validate() override { return static_cast<bool>(sTransform); }
  void OnUpdate(float) override {}
  void OnLateUpdate(float) override { UpdateParticleColor(); }
  void UpdateParticleColor();

  std::vector<ParticleItem> Particles;
  bool Debug = false;
  float DebugTime = 0, UpdateTime = 0;
  bool EnableOptimized = true;
  bool RainDisabled = false;
  Handle<SceneObject> sTransform;
  float BoundRadius = 10;
  int InvisbleFlag = -1;  // 1 while hidden out of view, 0 while animated, -1 before the first update.

 private:
  void Hide(ParticleItem& item);
};

// What tiles store of a light's day.
struct LightAnimation {
  bool EnableOptimize = true;  // Off beyond the pipeline's fade distance from the camera.
  bool DynamicIntensity = false, DynamicColor = false, DynamicPosition = false, DynamicToggle = false;
  Curve DynamicLightIntensity, DynamicLightToggle;
  Gradient DynamicLightColor;
  Curve DynamicLightPositionX, DynamicLightPositionY, DynamicLightPositionZ;
};

// Drives a point or spot light over the day and switches it off far from the camera and, by its toggle
// curve, in rain.
class LightOptimize : public Component, public LightAnimation {
 public:
  static inline bool DebugLight = false;
  static inline float DebugTime = 0;

  // The curve at t, or `default_value` without one.
  static float SampleCurve(const Curve& curve, float t, float default_value);
  // The gradient at t, or white without one.
  static qx::Color SampleColor(const Gradient& gradient, float t);

  void OnEnable() override;
  void LateUpdate() override;
  // Gives each feature that is on the curves it lacks.
  void CheckLight();
  // Whether the light is on afterwards.
  bool EnableLight(bool enable);

  Handle<SceneObject> lightTransform;
  Handle<Light> lightObj;
  bool RainDisabled = false;
  float optimzedTime = 1;
  int lightToggle = -1;  // 1 on, 0 off, -1 not yet switched.
};

// The scripts' handle on the sky's clock.
class SkyDayCycleSetting : public Component {
 public:
  // A day of `day_cycle` minutes of real time, and the clock at `time` hours. No day length stops the clock.
  static void UpdateTimeOfDayInfo(float day_cycle, float time);
  // Lets the clock run.
  static void ApplyTimeGo();
};

}  // namespace qx
