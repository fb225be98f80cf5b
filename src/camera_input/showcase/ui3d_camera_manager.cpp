#include "camera_input/showcase/ui3d_camera_manager.h"

#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/view/camera_helper.h"

namespace qx {

// After the main camera has been placed.
QX_TYPE(UI3DCameraManager, Component) { type.Order(110); }

void UI3DCameraManager::OnStart() {
  if (Object().Parent()) mCacheCamera = Object().Parent()->GetComponent<Camera>();
  mMyCamera = Object().GetComponent<Camera>();
}

void UI3DCameraManager::AddUI3DTransform(Handle<SceneObject> node, std::optional<float> radius) {
  constexpr float kDefaultRadius = 2;
  if (std::ranges::count(mTrans, node, &UI3DCameraData::mTransform) == 0)
    mTrans.push_back({node, radius.value_or(kDefaultRadius)});
}

void UI3DCameraManager::RemoveUI3DTrans(Handle<SceneObject> node) {
  std::erase_if(mTrans, [&](const UI3DCameraData& entry) { return entry.mTransform == node; });
}

void UI3DCameraManager::Update3DUITrans(Handle<SceneObject> object) {
  if (!object && m3DUIObj) m3DUIObj->SetLocalEulerAngles(m3DUIObjEulerAngles);
  if (object) m3DUIObjEulerAngles = object->LocalEulerAngles();
  m3DUIObj = object;
}

void UI3DCameraManager::SetCameraFor(float far_clip) {
  if (const Handle<Camera> camera = Object().GetComponent<Camera>()) camera->far_clip = far_clip;
}

void UI3DCameraManager::LateUpdate() {
  if (!mCacheCamera || !mMyCamera) return;
  mMyCamera->SetEnabled(IsAnyInView());
  FollowRoll();
  if (Time::FrameCount() % 3 == 0 && mCacheFov != mCacheCamera->field_of_view)
    mMyCamera->field_of_view = mCacheFov = mCacheCamera->field_of_view;
}

bool UI3DCameraManager::IsAnyInView() {
  std::erase_if(mTrans, [](const UI3DCameraData& entry) { return !entry.mTransform; });
  // Only the four sides of the game camera's view as it was last seen: the far plane of the game camera is
  // not this camera's, and what stands before its near plane is what the interface shows.
  return std::ranges::any_of(mTrans, [&](const UI3DCameraData& entry) {
    return CameraHelper::IsSphereInteractLeftRightUpDown(entry.mTransform->Position(), entry.mRadius);
  });
}

void UI3DCameraManager::FollowRoll() {
  const Handle<SceneObject> follow = mCacheCamera->Object().Parent();
  if (!follow) return;
  const float roll = follow->LocalEulerAngles().z;
  SceneObject& rolled = m3DUIObj ? *m3DUIObj : Object();
  rolled.SetLocalEulerAngles({Vector2(rolled.LocalEulerAngles()), m3DUIObj ? -roll : roll});
}

}  // namespace qx
