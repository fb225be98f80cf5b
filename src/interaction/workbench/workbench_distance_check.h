#pragma once

#include "engine/base/callback.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class LuaWorkbenchProxy;
class UiGroup;
class WorkBenchUnitComponentVisual;

// On a workbench's order point: shows the bench's world UI while the main camera is near, switches the
// bench's taps on with it, and tags the finished-order box while it is near and in sight. It also fades UI
// objects for the scripts.
class WorkbenchDistanceCheck : public Component {
 public:
  static constexpr int kBoxTag = 101;
  static constexpr float kTestInterval = 0.5f;  // Seconds between distance tests.
  static constexpr float kOpenPause = 2;        // Seconds before the test after the UI has been shown.

  void InitDistance(std::string workbenchId, int metadataID);
  void SetBoxUnitTrans(Handle<SceneObject> BoxUnitTrans) { mBoxUnitTrans = BoxUnitTrans; }
  void Reset();
  // Fades the object's UI group towards `alpha`, from the other end, and then calls `callback`.
  void PlayShowAnimation(Handle<SceneObject> Obj, float alpha, float duration, Callback<void()> callback);
  void IsCanShowTag(bool state) { mIsCanShowTag = state; }
  // Layers 11, 15, 16, 21, 23, 25, 27 and 28.
  static LayerMask GetDetectLayer() { return 446793728; }

  void Update() override;

  int OpenDis = 0, CloseDis = 0, BoxDis = 0;  // Metres.
  int mCurStage = -1;                         // -1 before InitDistance, 0 far, 1 near.
  bool mUIShowState = false;
  float mStagnationTime = 0;
  std::shared_ptr<LuaWorkbenchProxy> mProxy;
  std::string mWorkbenchId;
  Handle<SceneObject> mBoxUnitTrans;
  Handle<Camera> mCacheCamera;
  Handle<UiGroup> mGroup;
  Callback<void()> OnCallback;
  bool mIsCanShowTag = true, mShowUITag = false;

 private:
  WorkBenchUnitComponentVisual* BenchVisual() const;
  void TestDistance();
  void UpdateBoxTag();
  Routine Fade(float duration, float target);
};

}  // namespace qx
