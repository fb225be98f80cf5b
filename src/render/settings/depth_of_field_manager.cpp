/*
 * Turns blur requests into gradual changes, and projects spheres along a light. The two Set
 * methods only record a target, a speed and mIsUpdate; Update then moves the current values a step
 * per call and pushes them to EngineRenderSettings until the blur arrives. The m_Last fields keep
 * the lasting request, so a passing one may overwrite the working fields.
 */
#include "render/settings/depth_of_field_manager.h"

#include "engine/base/time.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"
#include "render/settings/engine_render_settings.h"

namespace qx {

QX_TYPE(DepthOfFieldManager, Component) {}

namespace {

constexpr float kCloseEnough = 0.01f;

}  // namespace

DepthOfFieldManager& DepthOfFieldManager::Instance() {
  if (!instance) instance = &CreatePersistent<DepthOfFieldManager>("DepthOfFieldManager");
  return *instance;
}

void DepthOfFieldManager::SetDepthOfField(bool isEnable, float startIntensity, float targetIntensity,
                                          float speed) {
  mIntensity = targetIntensity;
  mCurrentIntensity = startIntensity;
  mGrayFrom = mGrayTo = mMaskForm = mMaskTo = 0;
  mSpeed = speed;
  mIsEnable = isEnable;
  mIsUpdate = true;
}

void DepthOfFieldManager::SetImmutableDepthOfField(bool isEnable, float blurTo, float grayTo, float maskTo,
                                                   float speed) {
  m_LastIsEnable = isEnable;
  m_LastBlur = blurTo;
  m_LastGray = grayTo;
  m_LastMask = maskTo;
  m_LastSpeed = speed;
  mIntensity = blurTo;
  mGrayTo = grayTo;
  mMaskTo = maskTo;
  mIsEnable = isEnable;
  mSpeed = speed;
  mIsUpdate = true;
}

void DepthOfFieldManager::ClearBlur() {
  // The remembered request goes too, or the next Update would bring the lasting blur back.
  mIsEnable = m_LastIsEnable = false;
  mIntensity = mGrayTo = mMaskTo = mSpeed = 0;
  m_LastBlur = m_LastGray = m_LastMask = m_LastSpeed = 0;
  mIsUpdate = false;
  EngineRenderSettings::ApplyGlobalDof(false, 0, 0, 0);
}

void DepthOfFieldManager::Update() {
  // A passing blur ended with isEnable false lands here before it is eased. Once mIsEnable is true
  // again the test fails, so the restore runs once.
  if (!mIsEnable && m_LastIsEnable && mIntensity != m_LastBlur) {
    mIsEnable = true;
    mIntensity = m_LastBlur;
    mGrayTo = m_LastGray;
    mMaskTo = m_LastMask;
    mSpeed = m_LastSpeed;
    mIsUpdate = true;
  }
  if (!mIsUpdate) return;
  if (std::abs(mCurrentIntensity - mIntensity) > kCloseEnough) {
    const float k = mSpeed * Time::Delta();
    mCurrentIntensity = Lerp(mCurrentIntensity, mIntensity, k);
    mGrayFrom = Lerp(mGrayFrom, mGrayTo, k);
    mMaskForm = Lerp(mMaskForm, mMaskTo, k);
    // Stays true during a fade-out; mIsEnable is passed only when the blur has arrived, and grey
    // and mask then go straight to their targets.
    EngineRenderSettings::ApplyGlobalDof(true, mCurrentIntensity, mGrayFrom, mMaskForm);
    return;
  }
  EngineRenderSettings::ApplyGlobalDof(mIsEnable, mIntensity, mGrayTo, mMaskTo);
  mIsUpdate = false;
}

Vector3 PlanarProjector::ProjectVertex(const Vector3& top, float ground_height, const Vector3& light_dir) {
  // A light along the ground never reaches it; such a ray is taken as straight down.
  if (std::abs(light_dir.y) < 1e-5f) return {top.x, ground_height, top.z};
  return top + light_dir * ((top.y - ground_height) / -light_dir.y);
}

// The ray from the sphere's top to the ground is a diameter of the result. With Radius 2 at the
// origin and light (0.6, -0.8, 0), the top (0, 4, 0) reaches (3, 0, 0), giving centre (1.5, 2, 0)
// and radius 2.5.
void PlanarProjector::ComputePlanarPosRadius(const Vector3& WorldPos, float Radius, const Vector3& LightDir,
                                             Vector3& ProjCenter, float& ProjRadius) {
  const Vector3 top = WorldPos + Vector3(0, 2 * Radius, 0);
  const Vector3 reached = ProjectVertex(top, WorldPos.y, LightDir);
  ProjCenter = (reached + WorldPos) / 2.0f + Vector3(0, Radius, 0);
  ProjRadius = Length(reached - top) / 2;
}

}  // namespace qx
