#include "camera_input/showcase/role_turners.h"

#include "camera_input/input/input_event_dispatcher.h"
#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_ENUM(DepotCameraOriginType, {"Camera", DepotCameraOriginType::Camera},
        {"Charactor", DepotCameraOriginType::Charactor});

QX_TYPE(RoleTurner, Component, IInputMoveEventReceiver) {
  type.Field("DepotViewCharactor", &RoleTurner::DepotViewCharactor);
  type.Field("RootSpeedMul", &RoleTurner::RootSpeedMul);
}
QX_TYPE(DepotCamera, RoleTurner) { type.Field("OriginType", &DepotCamera::OriginType); }
QX_TYPE(BackPackArenaCamera, RoleTurner) {}

void RoleTurner::OnStart() { InputEventDispatcher::RegisteInputMoveEventHandler(this); }
void RoleTurner::OnDestroy() { InputEventDispatcher::UnregisteInputMoveEventHandler(this); }

void RoleTurner::OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3 begin_pos, Vector3 current_pos,
                                  Vector3) {
  if (!DepotViewCharactor) return;
  if (type == ScreenInputMoveOnEventType::InputMoveBegin) OrigRoleRot = DepotViewCharactor->Rotation();
  if (type != ScreenInputMoveOnEventType::InputMoving) return;
  const float dragged = InputEventDispatcher::ConvertToFixResolutionPosition(current_pos - begin_pos).x;
  DepotViewCharactor->SetRotation(OrigRoleRot * AngleAxis(-RootSpeedMul * dragged, kUp));
}

void DepotCamera::OnStart() {
  m_rCamera = Object().GetComponent<Camera>();
  if (!m_rCamera) return LogSubsystem::LogError("Depot Camera is not valid ");
  Object().SetLayer(GameLayer::LAYER_POSTPROCESSING);
  RoleTurner::OnStart();
}

}  // namespace qx
