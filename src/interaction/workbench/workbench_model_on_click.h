#pragma once

#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class LuaWorkbenchProxy;

// The taps on a workbench's model. Near the bench, a tap on its finished-order box collects the order; in the
// workbench view, a tap on its drawing book opens the formulas, even through the screen's main mask.
class WorkbenchModelOnClick : public Component {
 public:
  static constexpr int kHitCount = 8;
  static constexpr const char* kMainMask = "workbenchMainMask";

  void Init(std::string workbenchID, int metadataID);
  // Without `obj` the box is forgotten, but its parent stays.
  void SetBoxTrans(Handle<SceneObject> obj, Handle<SceneObject> parent);
  void SetFormulaTrans(Handle<SceneObject> obj) { FormulaTrans = obj; }
  // The colliders of the box's parent that count as the box: its meshes, or else its boxes.
  void UpdateBoxCollider();
  void IsTriggerFormulaUIOnClick(bool isTrigger) { m_IsTriggerFormulaUI = isTrigger; }
  void IsStartCheck(bool isTrigger) { m_IsStartCheck = isTrigger; }
  void Reset();
  int RayHit(const Vector2& screenPos);

  void Update() override;

  Handle<SceneObject> BoxParent;
  std::vector<Handle<Collider>> mBoxColliders;
  bool has_box_colliders_ = false;  // Whether the list has been gathered since the box went.
  Handle<SceneObject> GetBoxTrans, FormulaTrans;
  std::shared_ptr<LuaWorkbenchProxy> mProxy;
  Handle<Camera> mCacheCamera;
  std::string mWorkbenchID;
  int mMetadataID = 0;
  bool m_IsTriggerFormulaUI = false, m_IsStartCheck = false;
  float m_TriggerrDisGetBox = 0;  // Metres from the camera within which the box may be tapped.
  std::array<RaycastHit, kHitCount> mHit;
};

// The effects of a workbench's finished-order box, when an order is done and when it is collected.
class WorkbenchBoxEffect : public Component {
 public:
  void PlayFinishedEffect();
  void PlayGetEffect();

  std::string ReceiveParticleName = "EF_WorkBench_receive__01";
  Vector3 ReceiveOffect;
  float ReceiveDuration = -1;  // Seconds; 0 or less until it ends by itself.
  Vector3 ReceiveDir;
  std::string FinishedParticleName = "EF_WorkBench_set__01";
  Vector3 FinishedOffect;
  float FinishedDuration = -1;
  Vector3 FinishedDir;
};

}  // namespace qx
