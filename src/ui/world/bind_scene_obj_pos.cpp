/*
 * Projects a world anchor onto a canvas each frame and moves a widget there. Init supplies the
 * camera, canvas and widget, and one of the Bind calls then chooses the anchor. LateUpdate passes
 * through four steps that return at once unless their own kind of anchor is set, and the one that
 * is set computes a client-space point and hands it to UpdatePos. UpdatePos places the widget,
 * tests occlusion and the canvas region, then sets the scale. Its callbacks fire on a change from
 * the last stored flag, not every frame.
 */
#include "ui/world/bind_scene_obj_pos.h"

#include "camera_input/camera/camera_misc.h"
#include "core/log_subsystem.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "interaction/interactive_monitor_data.h"
#include "ui/world/custom_components_tool.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(BindSceneObjPosComponent, Component) {
  using T = BindSceneObjPosComponent;
  type.Field("CurrentUnitGuid", &T::CurrentUnitGuid)
      .Field("CurrentBindTransform", &T::CurrentBindTransform)
      .Field("CurrentBindWorldPos", &T::CurrentBindWorldPos)
      .Field("CanvasRectTransform", &T::CanvasRectTransform)
      .Field("CurrentRootRectTransform", &T::CurrentRootRectTransform)
      .Field("OffsetPos", &T::OffsetPos)
      .Field("HorizontalOffset", &T::HorizontalOffset)
      .Field("VerticalOffset", &T::VerticalOffset)
      .Field("LimitPosXLeft", &T::LimitPosXLeft)
      .Field("LimitPosXRight", &T::LimitPosXRight)
      .Field("LimitPosUp", &T::LimitPosUp)
      .Field("LimitPosDown", &T::LimitPosDown);
}

// The camera is taken here and not refreshed by LateUpdate, so a change of camera needs another
// Init. The scale controller is looked for on the widget's own object; with none there, UpdatePos
// leaves scale and greatest distance alone.
void BindSceneObjPosComponent::Init(Handle<UiRect> root_canvas, Handle<UiRect> canvas_rect) {
  CurrentMainCamera = CameraMisc::GetCachedCamera();
  CanvasRectTransform = canvas_rect;
  CurrentRootRectTransform = root_canvas;
  if (!root_canvas) return;
  if (const Handle<Canvas> canvas = root_canvas->Object().GetComponentInParent<Canvas>(Inactive::Include))
    CurrentRootCanvas = canvas->RootCanvas();
  ScaleController = root_canvas->Object().GetComponent<InteractiveEffectLifeBarScale>();
}

void BindSceneObjPosComponent::SetLimitPosChangeCallBack(ChangeCallBack call_back, float limit_pos_x_left,
                                                         float limit_pos_x_right, float limit_pos_up,
                                                         float limit_pos_down) {
  OnLimitPosChangeCallBack = std::move(call_back);
  LimitPosXLeft = limit_pos_x_left;
  LimitPosXRight = limit_pos_x_right;
  LimitPosUp = limit_pos_up;
  LimitPosDown = limit_pos_down;
}

// Clears all four kinds of anchor, so that a following Bind call leaves just one set. Offsets,
// callbacks and the last reported flags stay, and so does the widget, which rests where it was
// last placed.
void BindSceneObjPosComponent::UnBindPos() {
  CurrentClientObjectData = nullptr;
  CurrentUnitGuid.clear();
  CurrentCacheUnitBase = nullptr;
  CurrentCacheUnitVisualBase = nullptr;
  CurrentBindTransform = nullptr;
  CurrentBindWorldPos = kZero;
  LocalPlayer = nullptr;
}

// The guid comes by value, so it survives UnBindPos even when the caller passes CurrentUnitGuid
// itself. CurrentIsLimit restarts at false, so a widget inside its region is reported again after
// a new binding; CurrentIsResist and CurrentIsMaxDis carry over from the previous anchor.
void BindSceneObjPosComponent::BindUnitPos(std::string unit_guid, int off_set_pos, float off_h, float off_v) {
  UnBindPos();
  CurrentIsLimit = false;
  CurrentUnitGuid = std::move(unit_guid);
  OffsetPos = off_set_pos;
  HorizontalOffset = off_h;
  VerticalOffset = off_v;
  // Looked up at binding time, not per frame. If there is no local player yet, UpdatePos skips
  // scaling until the next binding.
  LocalPlayer = UnitManager::Instance().GetLocalPlayer();
}

void BindSceneObjPosComponent::BindClientObjPos(
    std::shared_ptr<InteractiveClientObjectData> client_object_data, int off_set_pos, float off_h,
    float off_v) {
  UnBindPos();
  CurrentIsLimit = false;
  CurrentClientObjectData = std::move(client_object_data);
  OffsetPos = off_set_pos;
  HorizontalOffset = off_h;
  VerticalOffset = off_v;
  LocalPlayer = UnitManager::Instance().GetLocalPlayer();
}

// LocalPlayer stays null after UnBindPos, so this kind of anchor gets no distance scaling and no
// greatest-distance callback; the widget keeps the scale it had.
void BindSceneObjPosComponent::BindTransformPos(Handle<SceneObject> bind_trans, float off_h, float off_v) {
  UnBindPos();
  CurrentIsLimit = false;
  CurrentBindTransform = bind_trans;
  HorizontalOffset = off_h;
  VerticalOffset = off_v;
}

// A point of exactly zero counts as unbound in UpdatePosWithWorldPos. As with BindTransformPos, no
// local player is set and the scale is left alone.
void BindSceneObjPosComponent::BindWorldPos(const Vector3& world_pos, float off_h, float off_v) {
  UnBindPos();
  CurrentIsLimit = false;
  CurrentBindWorldPos = world_pos;
  HorizontalOffset = off_h;
  VerticalOffset = off_v;
}

void BindSceneObjPosComponent::LateUpdate() {
  // Each Bind call unbinds first, so both can be set only by writing the public fields directly.
  // Nothing is placed then, and the error repeats every frame until one of them is cleared.
  if (!CurrentUnitGuid.empty() && CurrentClientObjectData) {
    LogSubsystem::LogError("BindSceneObjPosComponent 重复绑定了游戏对象 UnitGuid:{} ClientObjectData:{}",
                           CurrentUnitGuid, CurrentClientObjectData->ClientObjectID);
    return;
  }
  UpdatePosWithUnit();
  UpdatePosWithClientObj();
  UpdatePosWithTransform();
  UpdatePosWithWorldPos();
}

void BindSceneObjPosComponent::UpdatePosWithUnit() {
  if (CurrentUnitGuid.empty()) return;
  if (!CurrentRootRectTransform) {
    LogSubsystem::LogError(
        "BindSceneObjPosComponent UpdatePosWithUnit this.CurrentRootRectTransform is Null");
    return;
  }
  // Asked once for each binding; a unit that has not come yet is looked for again next frame. A pooled unit
  // that has become another one since is let go.
  if (CurrentCacheUnitBase && CurrentCacheUnitBase->Guid() != CurrentUnitGuid) {
    CurrentCacheUnitBase = nullptr;
    CurrentCacheUnitVisualBase = nullptr;
  }
  if (!CurrentCacheUnitBase) CurrentCacheUnitBase = UnitManager::Instance().GetUnit(CurrentUnitGuid);
  if (!CurrentCacheUnitBase) return;
  // Asked again each frame while it is missing. Until the visual comes the height is 0, and top,
  // middle and feet fall on the same point.
  if (!CurrentCacheUnitVisualBase) CurrentCacheUnitVisualBase = CurrentCacheUnitBase->GetUnitVisual();
  const float height = CurrentCacheUnitVisualBase ? CurrentCacheUnitVisualBase->GetUnitVisualSize().y : 0;
  const Vector3 at = SubSceneManager::ServerToClientPosition(CurrentCacheUnitBase->Position());
  // With feet at y 10, a height of 2 and VerticalOffset 0.3, OffsetPos 0 gives 12.3, 1 gives 11.3
  // and any other value 10.3.
  const float y = OffsetPos == 0   ? at.y + height + VerticalOffset
                  : OffsetPos == 1 ? at.y + height * 0.5f + VerticalOffset
                                   : at.y + VerticalOffset;
  UpdatePos({at.x, y, at.z}, Anchor::Unit);
}

void BindSceneObjPosComponent::UpdatePosWithClientObj() {
  if (!CurrentClientObjectData) return;
  const Vector3 at = SubSceneManager::ServerToClientPosition(CurrentClientObjectData->ClientObjectPos);
  UpdatePos(at + Vector3(0, VerticalOffset, 0), Anchor::ClientObject);
}

void BindSceneObjPosComponent::UpdatePosWithTransform() {
  if (!CurrentBindTransform) return;
  UpdatePos(CurrentBindTransform->Position() + Vector3(0, VerticalOffset, 0), Anchor::None);
}

void BindSceneObjPosComponent::UpdatePosWithWorldPos() {
  if (CurrentBindWorldPos == kZero) return;
  UpdatePos(CurrentBindWorldPos + Vector3(0, VerticalOffset, 0), Anchor::None);
}

void BindSceneObjPosComponent::UpdatePos(const Vector3& world, Anchor anchor) {
  if (!CurrentRootRectTransform) {
    LogSubsystem::LogError("BindSceneObjPosComponent UpdatePos this.CurrentRootRectTransform is Null");
    return;
  }
  const Vector2 ui = CustomComponentsTool::GetUIPosByWorldPos(CurrentMainCamera, CanvasRectTransform, world);
  // HorizontalOffset is added after projection and so stays constant on the canvas, whereas
  // VerticalOffset was added to the world point before it and looks smaller from afar.
  const Vector2 placed(ui.x + HorizontalOffset, ui.y);
  CurrentRootRectTransform->SetAnchoredPosition(placed);

  // The ray aims at the raised point, not at the feet. Anchor::ClientObject comes only from
  // UpdatePosWithClientObj, after its null check, which is what permits the dereference here.
  // Transforms and fixed points never count as hidden.
  const bool blocked = anchor == Anchor::Unit ? CustomComponentsTool::CheckUnitToTargetPosResist(
                                                    world, CurrentMainCamera, CurrentUnitGuid)
                       : anchor == Anchor::ClientObject
                           ? CustomComponentsTool::CheckClientObjToTargetPosResist(
                                 world, CurrentMainCamera, CurrentClientObjectData->ClientObjectID)
                           : false;
  if (blocked != CurrentIsResist) {
    // Stored before the call, so a callback that reads the field sees the new state.
    CurrentIsResist = blocked;
    if (OnResistChangeCallBack) OnResistChangeCallBack(blocked);
  }

  if (OnLimitPosChangeCallBack) {
    // The flag is true inside the region, despite its name. The bounds are exclusive: with a right
    // limit of 1920, x = 1920 is outside. Limits left at 0 contain no point.
    const bool inside = LimitPosXLeft < placed.x && placed.x < LimitPosXRight && LimitPosDown < placed.y &&
                        placed.y < LimitPosUp;
    if (inside != CurrentIsLimit) {
      CurrentIsLimit = inside;
      OnLimitPosChangeCallBack(inside);
    }
  }

  if (!LocalPlayer || !ScaleController) return;
  const Vector3 player = LocalPlayer->ClientPosition();
  // The anchor is taken at the player's height, so only horizontal distance counts: from a player
  // at (0, 0, 0), an anchor at (3, 50, 4) is 5 away.
  const float distance = Distance(player, Vector3(world.x, player.y, world.z));
  const float scale = CustomComponentsTool::GetScaleValue(distance, ScaleController);
  CurrentRootRectTransform->Object().SetLocalScale(Vector3(scale));
  if (!OnMaxDisChange) return;
  const bool far = distance >= ScaleController->MaxDistance;
  if (far != CurrentIsMaxDis) {
    CurrentIsMaxDis = far;
    OnMaxDisChange(far);
  }
}

}  // namespace qx
