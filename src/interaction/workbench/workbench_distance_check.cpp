/*
 * Polls how far the cached camera is from this object and moves the bench between a far stage (0)
 * and a near stage (1). TestDistance decides the stage and tells the Lua proxy and the bench's
 * visual; the near stage in turn lets Update run UpdateBoxTag. InitDistance has to succeed first,
 * since the initial stage of -1 matches neither branch of the test. The fade for UI groups runs
 * beside this as a coroutine, sharing only OnCallback with it.
 */
#include "interaction/workbench/workbench_distance_check.h"

#include "camera_input/camera/camera_misc.h"
#include "core/log_subsystem.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "interaction/workbench/workbench_unit_component.h"
#include "script/lua_kernel.h"
#include "script/proxies/workbench_proxy.h"
#include "script/tables/building_records.h"
#include "script/tables/game_table_manager.h"
#include "units/kinds/world_unit.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"

namespace qx {

QX_TYPE(WorkbenchDistanceCheck, Component) {
  using T = WorkbenchDistanceCheck;
  type.Field("OpenDis", &T::OpenDis).Field("CloseDis", &T::CloseDis).Field("BoxDis", &T::BoxDis);
}

// A missing row leaves the stage, the camera and the proxy as they were, so a component that was
// never set up stays inactive although its id is already stored.
void WorkbenchDistanceCheck::InitDistance(std::string workbenchId, int metadataID) {
  mWorkbenchId = std::move(workbenchId);
  const auto row = Data::GameTableManager::GetData<Data::WorkBenchUnit>(metadataID);
  if (!row) return LogSubsystem::LogError("工作台 Id：{0} 未找到", metadataID);
  OpenDis = row->_OpenOrderPanel;
  CloseDis = row->_CloseOrderPanel;
  BoxDis = row->_AwarBoxClickRange;
  mStagnationTime = 0;
  mUIShowState = false;
  mCurStage = 0;
  mCacheCamera = CameraMisc::GetCachedCamera();
  mProxy = LuaKernel::GetProxy<LuaWorkbenchProxy>();
}

WorkBenchUnitComponentVisual* WorkbenchDistanceCheck::BenchVisual() const {
  return WorkBenchUnitComponentVisual::OfUnit(mWorkbenchId);
}

void WorkbenchDistanceCheck::Update() {
  mStagnationTime -= Time::Delta();
  if (mStagnationTime <= 0) {
    // Set before the test, because TestDistance may replace it with the longer kOpenPause.
    mStagnationTime = kTestInterval;
    if (mWorkbenchId.empty() || !mCacheCamera) return;
    TestDistance();
  }
  // The tag costs a raycast, so it is refreshed on one frame in three, and only in the near stage.
  if (mCurStage == 1 && Time::FrameCount() % 3 == 0) UpdateBoxTag();
}

void WorkbenchDistanceCheck::TestDistance() {
  const float distance = Distance(Object().Position(), mCacheCamera->Object().Position());
  if (mCurStage == 1) {
    // Opening and closing have separate limits. With OpenDis 5 and CloseDis 8, the UI opens at 5
    // or less and closes at 8 or more; in between the stage stays as it is, so small camera
    // movements do not make it flicker.
    if (distance < static_cast<float>(CloseDis)) return;
    if (mProxy) {
      if (mUIShowState) {
        // Fade reads OnCallback when it ends, so clearing it here keeps a fade still running from
        // reporting to the script.
        OnCallback = nullptr;
        mUIShowState = false;
        mProxy->WorkbenchHideUI(mWorkbenchId);
      }
      mCurStage = 0;
    }
    if (WorkBenchUnitComponentVisual* visual = BenchVisual()) visual->Ray_IsStartCheck(false);
  } else if (mCurStage == 0) {
    if (distance > static_cast<float>(OpenDis)) return;
    UnitBase* bench = UnitManager::Instance().GetUnit(mWorkbenchId);
    // The stage stays 0, so a bench whose unit does not exist yet is tried again at the next test.
    if (!bench) return;
    WorkBenchUnitComponentVisual* visual = BenchVisual();
    if (visual) visual->Ray_IsStartCheck(true);
    const int metadata = visual ? visual->WorkbenchUnitID() : 0;
    if (mProxy) {
      UnitVisualBase* unit_visual = bench->GetUnitVisual();
      if (unit_visual && !mUIShowState) {
        OnCallback = nullptr;
        mUIShowState = true;
        mProxy->WorkbenchShowUI(mWorkbenchId, metadata, unit_visual->MainObj());
      }
      mCurStage = 1;
    }
    mStagnationTime = kOpenPause;
  }
}

// Sends the proxy a call only when the tag's state changes. The ray aims one metre above the box's
// origin but is only as long as the distance to the origin itself. A hit on the box's own object
// does not hide it; a hit on another object does.
void WorkbenchDistanceCheck::UpdateBoxTag() {
  if (!mBoxUnitTrans || !mCacheCamera) return;
  const Vector3 camera = mCacheCamera->Object().Position(), box = mBoxUnitTrans->Position();
  const float distance = Distance(camera, box);
  const Vector3 aim = box + Vector3(0, 1, 0);
  const std::optional<RaycastHit> hit =
      Physics::Raycast(Ray{camera, Normalized(aim - camera)}, distance, GetDetectLayer());
  const bool hidden = hit && hit->collider && Handle(&hit->collider->Object()) != mBoxUnitTrans;
  if (mShowUITag) {
    if (!hidden && distance <= static_cast<float>(BoxDis) && mIsCanShowTag) return;
    mShowUITag = false;
    if (mProxy) mProxy->WorkbenchHideTag(mWorkbenchId, kBoxTag);
  } else if (distance <= static_cast<float>(BoxDis) && !hidden && mIsCanShowTag) {
    mShowUITag = true;
    if (mProxy) mProxy->WorkbenchShowTag(mWorkbenchId, kBoxTag, mBoxUnitTrans);
  }
}

void WorkbenchDistanceCheck::Reset() {
  mCacheCamera = nullptr;
  if (mProxy) {
    // Must come before the proxy is dropped. With the camera gone as well, Update tests nothing
    // until InitDistance fetches both again.
    mProxy->WorkbenchHideTag(mWorkbenchId, kBoxTag);
    mShowUITag = false;
  }
  mProxy = nullptr;
}

void WorkbenchDistanceCheck::PlayShowAnimation(Handle<SceneObject> Obj, float alpha, float duration,
                                               Callback<void()> callback) {
  const Handle<UiGroup> group = Obj ? Obj->GetComponent<UiGroup>() : nullptr;
  if (!group) return;
  mGroup = group;
  // Only a target of exactly 1 starts from 0; any other starts from 1, so a target of 0.5 fades
  // down from full.
  group->alpha = alpha == 1 ? 0.0f : 1.0f;
  OnCallback = std::move(callback);
  StartRoutine(Fade(duration, alpha));
}

Routine WorkbenchDistanceCheck::Fade(float duration, float target) {
  // The group and the callback are read afresh at every step: a later fade or a distance test may change
  // them.
  const float start = mGroup ? mGroup->alpha : 0;
  float t = 0;
  while (true) {
    // With 0.1 s frames a duration of 0.4 adds 0.25 a step and takes four steps. A duration of 0
    // or less gets there in one, without a division by zero.
    t += duration > 0 ? Time::Delta() / duration : 1;
    if (mGroup) mGroup->alpha = std::lerp(start, target, std::clamp(t, 0.0f, 1.0f));
    // Waiting before the end test means that even an instant fade calls back a frame later, not
    // within the same step.
    co_await NextFrame{};
    if (t >= 1) break;
  }
  if (mGroup) mGroup->alpha = target;
  if (OnCallback) OnCallback();
}

}  // namespace qx
