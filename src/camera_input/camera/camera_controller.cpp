/*
 * Makes, finds, switches and retires camera processors, each stored under its C++ type, and passes
 * Update and LateUpdate on to the current one. A processor has to go through Init before SwitchTo
 * accepts it; Remove takes it out and keeps its memory until the next Update. The static aiming
 * and parameter functions reach the third-person camera through ThirdPerson, which never creates
 * the controller. Shake works on the shaker below the follow object and asks the third-person
 * camera only for its view angle.
 */
#include "camera_input/camera/camera_controller.h"

#include "camera_input/camera/tpp_camera.h"
#include "core/game_util.h"
#include "core/log_subsystem.h"
#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/math/random.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"
#include "engine/tween/camera_shaker.h"
#include "render/view/camera_helper.h"

namespace qx {

// After whatever moves the character in the same step, and before the shake.
QX_TYPE(CameraController, Component) { type.Order(50); }

namespace {

Handle<CameraController> instance;

TPPCamera* ThirdPerson() { return instance ? instance->GetCameraProcessor<TPPCamera>() : nullptr; }

}  // namespace

CameraController& CameraController::Instance() {
  if (!instance) instance = CreatePersistent<CameraController>("_CameraController");
  return *instance;
}

void CameraController::Clear() {
  if (instance) instance->DestroyProcssors();
}

void CameraController::Shake(float position_x, float position_y, float position_z, float rotation_x,
                             float rotation_y, float rotation_z, float magnitude, float roughness,
                             float fade_in, float fade_out, float delay, bool enabled_random_seed,
                             float random_seed, std::optional<bool> ignore_viewport) {
  // An ignore_viewport left out counts as false, so the angle test applies. With allowed angles of
  // (10, 5), a view offset of (12, 0) drops the shake and one of (-30, 0) does not.
  const TPPCamera* view = ignore_viewport.value_or(false) ? nullptr : ThirdPerson();
  if (view && view->ViewportIsRotating(CameraShakeAllowAngle.x, CameraShakeAllowAngle.y)) return;
  const Handle<SceneObject> follow = CameraMisc::GetCameraFollowTransform();
  // The shaker sits on the camera, a child of the follow object, so there is nothing to shake
  // until the camera has been found.
  const Handle<CameraShaker> shaker = follow ? follow->GetComponentInChildren<CameraShaker>() : nullptr;
  if (!shaker) return;

  shaker->Shake({.magnitude = magnitude,
                 .roughness = roughness,
                 .fade_in = fade_in,
                 .fade_out = fade_out,
                 .delay = delay,
                 .noise_start = enabled_random_seed ? Random::Shared().Range(-100.0f, 100.0f) : random_seed,
                 .position_influence = {position_x, position_y, position_z},
                 .rotation_influence = {rotation_x, rotation_y, rotation_z}});
}

// The limits are global and TPPCamera reads them whenever it works out a pitch, so they hold with
// or without a camera. down_limit has to be the lower of the two, because GetVAngle clamps between
// their negatives.
void CameraController::SetArenaCameraPitchLimitAngle(int up_limit, int down_limit) {
  GameUtil::PitchAngleUp = up_limit;
  GameUtil::PitchAngleDown = down_limit;
}

void CameraController::SetArenaCameraParameter(TPPCameraParameterType type, float value) {
  if (TPPCamera* camera = ThirdPerson()) camera->SetParameter(type, value);
}

void CameraController::ApplyCameraParameter() {
  if (TPPCamera* camera = ThirdPerson()) camera->ApplyParameters();
}

Vector3 CameraController::GetAimPos(float scatter_angle, bool ignore_linecast) {
  return ThirdPerson() ? ThirdPerson()->GetAimPos(scatter_angle, ignore_linecast) : kZero;
}

Handle<Collider> CameraController::GetAimPointTarget() {
  return ThirdPerson() ? ThirdPerson()->GetAimPointTarget() : nullptr;
}

CameraProcessorBase& CameraController::Init(std::type_index kind, CameraProcessorBase* (*create)(),
                                            Handle<Camera> camera) {
  // Runs before the lookup, so asking again for an existing TPPCamera binds the reset handler
  // anew.
  if (kind == typeid(TPPCamera)) BindCameraHelperResetEvent();
  if (CameraProcessorBase* known = Find(kind)) return *known;

  std::unique_ptr<CameraProcessorBase> processor(create());
  // The follow object exists only once the main camera has been asked for.
  if (!camera) camera = GetMainCamera();
  processor->BindCamera(camera, CameraMisc::GetCameraFollowTransform());
  return *(CameraProcessors[kind] = std::move(processor));
}

CameraProcessorBase* CameraController::Find(std::type_index kind) const {
  const auto* processor = FindValue(CameraProcessors, kind);
  return processor ? processor->get() : nullptr;
}

void CameraController::SwitchTo(std::type_index kind, const std::any& parameters) {
  CameraProcessorBase* processor = Find(kind);
  if (!processor)
    return LogSubsystem::LogError("CameraController cannot switch to a processor that was never initialised");
  // OnSwitch runs while CurCameraProcessor still holds the previous processor, and runs again if
  // this kind is already current.
  processor->Switch(parameters);
  CurCameraProcessor = processor;
}

void CameraController::Remove(std::type_index kind) {
  if (kind == typeid(TPPCamera)) UnbindCameraHelperResetEvent();
  CameraProcessorBase* processor = Find(kind);
  if (!processor) return;

  // Ownership moves to retired_ before the entry is erased, so the raw pointer stays valid for
  // Destroy below. By then Find no longer knows the kind, and a nested Remove of it returns early.
  retired_.push_back(std::move(CameraProcessors[kind]));
  CameraProcessors.erase(kind);
  if (CurCameraProcessor == processor) CurCameraProcessor = nullptr;
  processor->Destroy();
}

// Remove erases from the map, so the first entry is fetched afresh each time instead of iterating.
void CameraController::DestroyProcssors() {
  while (!CameraProcessors.empty()) Remove(CameraProcessors.begin()->first);
  CurCameraProcessor = nullptr;
  UnbindCameraHelperResetEvent();
}

void CameraController::ResetProcssors() {
  for (const auto& [kind, processor] : CameraProcessors) processor->Reset();
}

void CameraController::BindCameraHelperResetEvent() {
  CameraHelper::SetResetCameraEventHandler(
      {Handle<CameraController>(this), &CameraController::ResetProcssors});
}

void CameraController::UnbindCameraHelperResetEvent() { CameraHelper::SetResetCameraEventHandler(nullptr); }

void CameraController::InitTppCamera() {
  if (const Handle<SceneObject> follow = CameraMisc::GetCameraFollowTransform()) {
    // Read before the switch, since the third-person camera moves this object once it is driven.
    PreviousFramePosition = follow->Position();
    PreviousFrameRotation = follow->Rotation();
  }
  SwitchCameraProcessor<TPPCamera>();
}

void CameraController::Update() {
  retired_.clear();
  if (CurCameraProcessor) CurCameraProcessor->Update(Time::Delta(), Time::SmoothDelta());
}

void CameraController::LateUpdate() {
  if (CurCameraProcessor) CurCameraProcessor->LateUpdate(Time::Delta(), Time::SmoothDelta());
}

}  // namespace qx
