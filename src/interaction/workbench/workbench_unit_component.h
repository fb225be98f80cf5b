#pragma once

#include "engine/base/callback.h"
#include "interaction/workbench/workbench_anim.h"
#include "units/kinds/unit_component.h"

namespace qx {

class Animator;
class GameAssetTemplate;
class WorkbenchDistanceCheck;
class WorkbenchModelOnClick;

// A workbench's model: it puts the model on the workbench layer, knows the bench's streamed parts (its body,
// drawing book and finished-order box) by the tag of the model's streamer, and keeps the tap test, the
// distance check and the animation of the bench up to date with them.
class WorkBenchUnitComponentVisual : public UnitComponentVisualBase {
 public:
  // That of the workbench unit with this guid, if it is one and has a visual.
  static WorkBenchUnitComponentVisual* OfUnit(std::string_view guid);
  // The bench's row of the WorkBenchUnit table, by way of its world unit's row; 0 where there is none.
  int WorkbenchUnitID();

  void Ray_IsTriggerFormulaUIOnClick(bool isTrigger);
  void UpdateBoxCollider();
  void Ray_IsStartCheck(bool isTrigger);
  void OnChangeWorkAnim(E_WorkbenchAnimState state);

  void SetGameAssetTemplateID(Handle<SceneObject> mainObj);
  void AddDistanceCheckComponent(Handle<SceneObject> mainObj);
  // Called for the child templates of every streamer; only this bench's are taken.
  void WorkbenchTemplateLoadCallBack(GameAssetTemplate* assetTemplate, Handle<SceneObject> parent,
                                     Handle<SceneObject> loaded);
  void WorkbenchTemplateUnloadCallback(GameAssetTemplate* assetTemplate, Handle<SceneObject> parent,
                                       Handle<SceneObject> loaded);
  // Makes sure that the model has its tap test, and then runs `callback`.
  void Ray_OnReloadWorkbenchTouch(const std::function<void(WorkbenchModelOnClick&)>& callback);
  void OnBindWorkbenchAnimObj(Handle<Animator> anim, Handle<SceneObject> trans);
  void OnUnBindWorkbenchAnimObj(Handle<Animator> anim);

  Handle<WorkbenchDistanceCheck> mDisCheck;
  int _WorkbenchUnitID = 0;
  Handle<WorkbenchModelOnClick> mWorkbenchModelOnClick;
  std::unique_ptr<WorkBenchAnim::WorkbenchAnimBase> mWorkbenchAnim;

 protected:
  void OnInit(UnitVisualBase* unit_visual) override;
  void OnReset() override;
  void OnBindObj(Handle<SceneObject> main_object) override;
  void OnUpdate() override;

 private:
  // Whether the child is one of this bench's parts, by the tag of its streamer.
  bool IsOwnPart(const GameAssetTemplate* assetTemplate, const Handle<SceneObject>& parent,
                 const Handle<SceneObject>& loaded);
  uint32_t TemplateTag() const;
  static Handle<Animator> AnimatorOf(SceneObject& body);
  void Subscribe(bool subscribe);
};

// What makes a world unit a workbench.
class WorkBenchUnitComponent : public UnitComponentBase {
 public:
  // Idle or working, as E_WorkbenchAnimState.
  void OnChangeWorkAnim(int state);
};

}  // namespace qx
