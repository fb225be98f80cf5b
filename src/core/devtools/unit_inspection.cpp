#include "core/devtools/unit_inspection.h"

#include "core/game_util.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"
#include "engine/graphics/panel.h"
#include "engine/graphics/renderer.h"
#include "engine/reflection/declare.h"
#include "movement/target/target_move_controller.h"
#include "movement/target/target_move_data.h"
#include "render/view/camera_helper.h"
#include "units/sync/frame_clock.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(ShowAABB, Component) { type.Field("Camera", &ShowAABB::Camera); }
QX_TYPE(UnitControllerDebuger, Component) {
  type.Field("ServerPos", &UnitControllerDebuger::ServerPos)
      .Field("StartPos", &UnitControllerDebuger::StartPos)
      .Field("TargetPos", &UnitControllerDebuger::TargetPos)
      .Field("UsAcc", &UnitControllerDebuger::UsAcc);
}

namespace {

// One terrain tile, with the object at its lower corner.
constexpr float kTileHalf = 625;
constexpr float kTileHalfHeight = 1000;
constexpr Color kInView{0, 1, 0, 1};

}  // namespace

void ShowAABB::Update() {
  if (!Camera) return;
  std::array<Plane, 6> planes;
  CameraHelper::CalculateFrustumPlanes(*Camera, planes, Camera->far_clip);
  CameraHelper::CollectCameraFrustum(Camera);
}

void ShowAABB::OnDebugDraw() {
  DebugDraw::SetColor(kWhite);
  if (const auto renderer = Object().GetComponent<Renderer>()) {
    const Bounds bounds = renderer->WorldBounds();
    DebugDraw::WireBox(bounds.center, bounds.Size());
  }
  if (!Camera) return;
  DebugDraw::WireSphere(Camera->Object().Position(), Camera->far_clip);
  const Vector3 center = Object().Position() + Vector3{kTileHalf, 0, kTileHalf};
  const Vector3 extents{kTileHalf, kTileHalfHeight, kTileHalf};
  DebugDraw::SetColor(CameraHelper::IntersectAABBFrustum(center, extents, 6) ? kInView : kWhite);
  DebugDraw::WireBox(center, extents * 2.0f);
}

void UnitControllerDebuger::SetOwner(UnitBase* owner) { m_rOwner = owner; }

void UnitControllerDebuger::Update() {
  ServerPos = SubSceneManager::ClientToServerPosition(Object().Position());
}

void UnitControllerDebuger::OnDebugPanel() {
  Panel::Window("UnitControllerDebuger", {280, 480, 240, 90}, nullptr, [&] {
    if (Panel::Button("SetToStart")) SetToStart();
    if (Panel::Button("TestMove")) TestMove();
  });
}

void UnitControllerDebuger::SetToStart() {
  UnitBase* owner = m_rOwner.Get();
  if (!owner) return;
  owner->SetPosition(StartPos);
  if (UnitVisualBase* visual = owner->GetUnitVisual()) visual->SetVisualPos(StartPos);
}

void UnitControllerDebuger::TestMove() {
  UnitBase* owner = m_rOwner.Get();
  auto* controller = owner ? owner->GetController<TargetMoveController>(true) : nullptr;
  if (!controller) return;
  auto order = GameUtil::GetValidPoolObject<TargetMoveData>();
  order->StartPos = StartPos;
  order->TargetPos = TargetPos;
  order->UseAcc = UsAcc;
  order->GameFrame = EventSyncFrameCounter::Instance().GameFrame();
  controller->Move(std::move(order));
}

}  // namespace qx
