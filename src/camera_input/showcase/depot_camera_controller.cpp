/*
 * Moves the hall's camera to named points and back to a default pose. CameraLookAt picks the point
 * and sets the targets, and Update then glides towards them through UpdateCamera.
 */
#include "camera_input/showcase/depot_camera_controller.h"

#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "script/tables/role_records.h"

namespace qx {

QX_TYPE(DepotCameraController, OrbitCamera) {
  type.Field("m_DepotCameraPoint", &DepotCameraController::m_DepotCameraPoint);
  type.Field("IsEnable", &DepotCameraController::IsEnable);
  type.Field("CameraSpeed", &DepotCameraController::CameraSpeed);
}

void DepotCameraController::OnStart() {
  CurCamera = Object().GetComponent<Camera>();
  CurrentCameraSpeed = CameraSpeed;
  _Instance = this;
  // Has to come first: it reads the object's pose, which SetToDefaultLookat moves, the camera
  // being on the same object.
  RefreshDefaultLookatParameter();
  SetToDefaultLookat();
}

void DepotCameraController::Update() {
  // With no point chosen nothing glides by itself. An aim set from two positions then takes effect
  // when UpdateCamera is called.
  if (CurrentTargetName.empty()) return;
  if (LockCamera) CameraLookAt(CurrentTargetName);
  UpdateCamera(LerpTime());
}

void DepotCameraController::UpdateCamera(float lerp_time) {
  // The distance settles ahead of the turn.
  constexpr float kDistanceHaste = 1.66f;
  // At speed 2.5 and 60 frames a second the turn takes about 0.042 of the remaining way and the
  // distance about 0.069.
  Glide(lerp_time, lerp_time * kDistanceHaste);
}

Handle<SceneObject> DepotCameraController::Point(const std::string& name) const {
  return m_DepotCameraPoint && !name.empty() ? m_DepotCameraPoint->Find(name) : nullptr;
}

std::optional<std::pair<Vector3, Vector3>> DepotCameraController::ChosenView() const {
  const Handle<SceneObject> point = Point(CurrentTargetName), look = Point("Target" + CurrentTargetName);
  if (!point || !look) return std::nullopt;
  return std::pair(point->Position(), look->Position());
}

void DepotCameraController::CameraLookAt(const std::string& name) {
  // After an unknown name the old one stays, and the next line finds it unchanged and returns,
  // unless LockCamera is set or IsEnable is off.
  if (name.empty() || Point(name)) CurrentTargetName = name;
  // LockCamera must get past this test, since Update repeats the same name in each frame to follow
  // a moving point.
  if (!LockCamera && IsEnable && CurrentTargetName == PreviousTargetName) return;
  if (const auto view = ChosenView()) AimAt(view->first, view->second);
  PreviousTargetName = CurrentTargetName;
}

void DepotCameraController::RefreshDefaultLookatParameter() {
  constexpr float kDistanceWithoutPoint = 2;
  const auto view = ChosenView();
  DefaultCameraPos = Object().Position();
  // Only the distance is borrowed from the chosen view; the direction is the object's own.
  DefaultLookatPos = DefaultCameraPos + Object().Forward() * (view ? Distance(view->first, view->second)
                                                                   : kDistanceWithoutPoint);
}

void DepotCameraController::SetToDefaultLookat() {
  AimAt(DefaultCameraPos, DefaultLookatPos);
  UpdateCamera(1);
  CurrentTargetName = PreviousTargetName = "";
}

void DepotCameraController::SetCameraInfo(const Data::RoleCamera* row) {
  if (!row) return;
  TakeLimits(*row);
  CameraSpeed = row->_CameraRotaSpeed;
  MinShadowDistance = row->_MinShadowDistance;
  MaxShadowDistance = row->_MaxShadowDistance;
}

void DepotCameraSwitcher::CameraLookAtAll() {
  if (const auto hall = DepotCameraController::Instance()) hall->CameraLookAt(DepotCameraController::AllBody);
}

void DepotCameraSwitcher::CameraLookAtHalf() {
  if (const auto hall = DepotCameraController::Instance())
    hall->CameraLookAt(DepotCameraController::HalfBody);
}

}  // namespace qx
