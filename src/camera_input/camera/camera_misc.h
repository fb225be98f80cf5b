#pragma once

#include "engine/base/handle.h"

namespace qx {

class Camera;
class SceneObject;

// The main camera of the present scene, and the follow object that carries it.
class CameraMisc {
 public:
  static constexpr float CAM_FOV = 72.5f, CAM_NEAR_CLIP = 0.25f, CAM_FAR_CLIP = 3000;

  // Sets a newly found camera up. Null while no running camera is named "Main Camera" and tagged
  // "MainCamera".
  static Handle<Camera> GetCachedCamera();
  // Null until the camera has been found.
  static Handle<SceneObject> GetCameraFollowTransform() { return mCameraTransform; }

 private:
  static inline Handle<Camera> mCamera;
  static inline Handle<SceneObject> mCameraTransform;
};

}  // namespace qx
