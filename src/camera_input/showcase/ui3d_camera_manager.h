#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;

// Runs the camera, a child of the main one, that draws the interface's objects in the world. It is off while
// none of them is in view.
class UI3DCameraManager : public Component {
 public:
  void AddUI3DTransform(Handle<SceneObject> node, std::optional<float> radius = {});
  void RemoveUI3DTrans(Handle<SceneObject> node);
  // Chooses the object that is rolled against the view. Choosing none gives the last one its rotation back.
  void Update3DUITrans(Handle<SceneObject> object);
  void SetCameraFor(float far_clip);

  void OnStart() override;
  void LateUpdate() override;

 private:
  struct UI3DCameraData {
    Handle<SceneObject> mTransform;
    float mRadius;
  };

  bool IsAnyInView();
  void FollowRoll();

  Handle<Camera> mCacheCamera, mMyCamera;
  float mCacheFov = 0;
  std::vector<UI3DCameraData> mTrans;
  Handle<SceneObject> m3DUIObj;
  Vector3 m3DUIObjEulerAngles;
};

}  // namespace qx
