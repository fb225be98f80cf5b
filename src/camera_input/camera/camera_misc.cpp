/*
 * Finds the main camera on request, gives it its lens settings and a shaker, and hangs it below a
 * new follow object that takes over its world pose.
 */
#include "camera_input/camera/camera_misc.h"

#include "core/game_layer.h"
#include "engine/graphics/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/camera_shaker.h"

namespace qx {
namespace {

constexpr int32_t kLayersOfOtherCameras = 1 << GameLayer::LAYER_UI | 1 << GameLayer::LAYER_REFLECTION |
                                          1 << GameLayer::LAYER_UI3D | 1 << GameLayer::LAYER_ROLEPREVIEW;

Camera* FindMainCamera() {
  for (Camera* camera : Camera::All()) {
    if (camera->Object().Tag() == "MainCamera" && camera->Object().Name() == "Main Camera") return camera;
  }
  return nullptr;
}

}  // namespace

Handle<Camera> CameraMisc::GetCachedCamera() {
  // A camera already held returns at once, so the setup below runs once for each camera found. A
  // failed search gives null and is repeated on the next call.
  if (mCamera || !(mCamera = FindMainCamera())) return mCamera;

  mCamera->field_of_view = CAM_FOV;
  mCamera->near_clip = CAM_NEAR_CLIP;
  mCamera->far_clip = CAM_FAR_CLIP;
  mCamera->culling_mask = ~kLayersOfOtherCameras;

  SceneObject& rider = mCamera->Object();
  rider.GetOrAddComponent<CameraShaker>();
  mCameraTransform = SceneObject::Create("_CameraFollowObj_");
  mCameraTransform->SetLocalPose(rider.Position(), rider.Rotation(), kOne);
  rider.SetParent(mCameraTransform);
  // The follow object now holds the old world pose, so a zero local pose leaves the camera where
  // it was.
  rider.SetLocalPose(kZero, kIdentity, rider.LocalScale());
  return mCamera;
}

}  // namespace qx
