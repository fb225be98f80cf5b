#pragma once

#include <any>

#include "engine/base/handle.h"

namespace qx {

class Camera;
class SceneObject;

// One way of moving the game camera. It moves the follow object, never the camera itself, whose local pose
// belongs to the shake.
class CameraProcessorBase : public Tracked {
 public:
  void BindCamera(Handle<Camera> camera, Handle<SceneObject> follow_object) {
    CurCamera = camera;
    CameraTransform = follow_object;
    OnBindCamera(camera);
  }
  void Destroy() {
    Reset();
    OnDestroy();
    CurCamera = nullptr;
    CameraTransform = nullptr;
  }
  void Reset() { OnReset(); }
  void Update(float delta, float smooth_delta) { OnUpdate(delta, smooth_delta); }
  void LateUpdate(float delta, float smooth_delta) { OnLateUpdate(delta, smooth_delta); }
  void Switch(const std::any& parameters) { OnSwitch(parameters); }

 protected:
  virtual void OnBindCamera(Handle<Camera>) {}
  virtual void OnDestroy() = 0;
  virtual void OnReset() {}
  virtual void OnUpdate(float delta, float smooth_delta) = 0;
  virtual void OnLateUpdate(float delta, float smooth_delta) = 0;
  // It is being made current. What the parameters are is up to its kind.
  virtual void OnSwitch(const std::any& /*parameters*/) {}

  // Both are null if the scene had no main camera.
  Handle<Camera> CurCamera;
  Handle<SceneObject> CameraTransform;
};

}  // namespace qx
