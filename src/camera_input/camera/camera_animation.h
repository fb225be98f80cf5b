#pragma once

#include "camera_input/camera/camera_processor_base.h"
#include "engine/base/ordered_map.h"
#include "engine/math/vector.h"

namespace qx {
namespace Data {
struct CarmeraAnimition;
}

// Plays the moves of the camera-animation table: towards one named node of a model, while the view turns to
// another. A row may name the next. Its times count in whole seconds; the remainder is dropped.
class CameraAnimation : public CameraProcessorBase {
 public:
  enum class E_MoveStage { Moveing, Waiting, Stop };

  // The root below which nodes are searched, and what tells its nodes from another root's.
  void SetSelectedRole(Handle<SceneObject> role, std::string guid);
  void StarMove(int move_id);

  // Zero where there is no such row, node or follow object.
  Vector3 GetLookPos(int move_id);
  Vector3 GetCurCameraPos() const;
  // Where the last move looks at its end.
  Vector3 GetCurLookPos() const { return CameraLookatPos; }

  // Null, with an error in the log, if there is none.
  Handle<SceneObject> GetCacheTargetTrans(const std::string& name);
  void AddCacheTargetTrans(const std::string& key, Handle<SceneObject> node) {
    mCacheTargetTrans.try_emplace(key, node);
  }
  void ClearCache() { mCacheTargetTrans.clear(); }

  E_MoveStage MoveStage = E_MoveStage::Stop;
  Handle<SceneObject> SelectedRoleTransform;

 protected:
  void OnDestroy() override {}
  void OnUpdate(float delta, float smooth_delta) override;
  void OnLateUpdate(float, float) override {}
  void OnSwitch(const std::any&) override { ClearCache(); }
  // A chain has ended, or one of its steps has and the next follows.
  virtual void OnEndMoveCallback() {}
  virtual void OnStepEndMoveCallback() {}

  std::string mGUID;
  float LockZ = 0;  // The roll at the end of the last travel, which turning on the spot keeps.

 private:
  void CameraLookAt(const Data::CarmeraAnimition& row);
  void PlanSpeeds(const Data::CarmeraAnimition& row);
  Vector3 PresentLookPoint(float depth) const;
  // Both give true on arrival.
  bool Travel(float elapsed);
  bool Turn(float elapsed);
  void EndMove();

  std::shared_ptr<const Data::CarmeraAnimition> mCurData;
  float mWaitTime = 0, MoveTime = 0;

  Vector3 mOriginPos, mTargetDir, mTargetUp = kUp;
  float TargetDistance = 0;  // 0 for a move that only turns.
  float mInitSpeed = 0, AccelerateSpeed = 0;

  Vector3 CurrentLookatPos, CameraLookatPos;  // From and to.
  float mLookDist = 0, mLookSpeed = 0;

  TextMap<Handle<SceneObject>> mCacheTargetTrans;
};

}  // namespace qx
