#include "core/devtools/test_sync_unit.h"

#include "avatar/model_info.h"
#include "core/game_util.h"
#include "engine/graphics/material.h"
#include "engine/graphics/panel.h"
#include "engine/graphics/renderer.h"
#include "engine/reflection/declare.h"
#include "movement/move_data.h"
#include "protocol/world/map_logic.host.h"
#include "units/state/actor_property.h"
#include "units/sync/unit_sync_controller.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"

namespace qx {

QX_TYPE(TestSyncUnit, Component) {
  type.Field("SyncUnitMat", &TestSyncUnit::SyncUnitMat)
      .Field("DelayAvgTime", &TestSyncUnit::DelayAvgTime)
      .Field("SyncUnitHeight", &TestSyncUnit::SyncUnitHeight)
      .Field("IsReceive", &TestSyncUnit::IsReceive);
}

namespace {

constexpr const char* kRootModel = "Model/Charactor/Skeleton/Template/S_Role_FemaleTNew_Arena";
constexpr const char* kPartModels[] = {
    "Model/Avatar/Role/Foot/S_Role_Foot_InitFemaleNew00/Template/S_Role_Foot_InitFemaleNew00",
    "Model/Avatar/Role/Hand/S_Role_Hand_InitFemaleNew00/Template/S_Role_Hand_InitFemaleNew00",
    "Model/Avatar/Role/Head/S_Role_Head_InitFemaleNew00/Template/S_Role_Head_InitFemaleNew00",
    "Model/Avatar/Role/Lower/S_Role_Lower_InitFemaleNew00/Template/S_Role_Lower_InitFemaleNew00",
    "Model/Avatar/Role/Upper/S_Role_Upper_InitFemaleNew00/Template/S_Role_Upper_InitFemaleNew00"};

constexpr const char* kGhostGuid = "111";
constexpr uint64_t kGhostDigGuid = 111;
constexpr int32_t kLeastDelay = 10;  // Milliseconds.

// Those with change notification first, in the order that they are set.
struct GhostProperty {
  ActPropDef id;
  float value;
  bool notify;
};
constexpr GhostProperty kGhostProperties[] = {{ActPropDef::MaxMoveSpeed, 4500, true},
                                              {ActPropDef::MaxMoveBackSpeed, 4500, true},
                                              {ActPropDef::HalfMaxMoveSpeed, 2250, true},
                                              {ActPropDef::CrouchMaxSpeed, 3217.5f, true},
                                              {ActPropDef::CrewMaxSpeed, 1152, true},
                                              {ActPropDef::MaxShiftSpeed, 3450, true},
                                              {ActPropDef::CrouchShiftMaxSpeed, 2466.75f, true},
                                              {ActPropDef::CrewShiftMaxSpeed, 883.2f, true},
                                              {ActPropDef::CurMoveSpeed, 0, false},
                                              {ActPropDef::MoveAccelerate, 100000, false},
                                              {ActPropDef::MoveDesc, 100000, false},
                                              {ActPropDef::CurRotSpeed, 0, false},
                                              {ActPropDef::MaxRotSpeed, 720000, false},
                                              {ActPropDef::RotAccelerate, 7200000, false},
                                              {ActPropDef::RotDesc, 7200000, false},
                                              {ActPropDef::CurShiftSpeed, 0, false},
                                              {ActPropDef::ShiftAccelerate, 100000, false},
                                              {ActPropDef::ShiftDesc, 100000, false},
                                              {ActPropDef::MoveGear, 100, false},
                                              {ActPropDef::ShiftGear, 100, false},
                                              {ActPropDef::JumpInitSpeed, 8000, false}};

}  // namespace

void TestSyncUnit::OnStart() { s_rInstance = this; }

void TestSyncUnit::OnDestroy() {
  Scheduler::Cancel(std::exchange(m_rSchedule, 0));
  while (m_lrSyncInfos.Count() > 0) {
    std::shared_ptr<TestSyncInfo> info = m_lrSyncInfos.RemoveFirst();
    GameUtil::RecyclePoolObject(std::exchange(info->m_rData, nullptr));
    GameUtil::RecyclePoolObject(info);
  }
}

void TestSyncUnit::ReceiveSyncData(const UnitSyncData& rData) {
  if (!IsReceive) return;
  auto info = GameUtil::GetValidPoolObject<TestSyncInfo>();
  if (!info->m_rData) info->m_rData = GameUtil::GetValidPoolObject<UnitSyncData>();
  info->m_rData->CopyFrom(rData);
  DelayAvgTime = std::max(DelayAvgTime, kLeastDelay);
  info->m_fDelayTime = static_cast<float>(DelayAvgTime) / 1000;
  m_lrSyncInfos.AddLast(info);
  if (m_rSchedule == 0) Schedule(info->m_fDelayTime);
}

void TestSyncUnit::Schedule(float seconds) {
  m_rSchedule = Scheduler::After(seconds, Callback<void()>(Handle(this), &TestSyncUnit::OnEvent));
}

void TestSyncUnit::ProcessData(const UnitSyncData& rData) {
  UnitBase* ghost = m_rSyncUnit.Get();
  if (!ghost) return;
  if (auto* sync = static_cast<UnitSyncController*>(ghost->GetController(ControllerType::CT_UnitSync)))
    sync->OnReceiveUnitData(rData);
}

void TestSyncUnit::OnEvent() {
  const std::lock_guard lock(m_rLock);
  m_rSchedule = 0;
  if (m_lrSyncInfos.Count() == 0) return;
  std::shared_ptr<TestSyncInfo> info = m_lrSyncInfos.RemoveFirst();
  // The record goes back to its pool even if the replay fails.
  struct Recycle {
    std::shared_ptr<TestSyncInfo>& info;
    ~Recycle() {
      GameUtil::RecyclePoolObject(std::exchange(info->m_rData, nullptr));
      GameUtil::RecyclePoolObject(info);
    }
  } recycle{info};
  if (m_lrSyncInfos.Count() > 0) Schedule(m_lrSyncInfos.First()->Value->m_fDelayTime);
  ProcessData(*info->m_rData);
}

void TestSyncUnit::LateUpdate() {
  UnitBase* ghost = m_rSyncUnit.Get();
  if (!ghost) return;
  if (UnitVisualBase* visual = ghost->GetUnitVisual()) {
    Vector3 place = visual->GetVisualPos(false);
    place.y = SyncUnitHeight;
    visual->SetVisualPos(place);
    ghost->SetPosition(place);
  } else {
    ghost->SetPosition({ghost->Position().x, SyncUnitHeight, ghost->Position().z});
  }
}

void TestSyncUnit::OnDebugPanel() {
  Panel::Window("TestSyncUnit", {20, 480, 240, 90}, nullptr, [&] {
    if (!m_rSyncUnit && Panel::Button("Create")) CreateSyncUnit();
    if (Panel::Button("TestSerializeData")) TestSerializeData();
  });
}

void TestSyncUnit::CreateSyncUnit() {
  if (m_rSyncUnit) return;
  CreateUnitModelInfoCollection models;
  models.Add(kRootModel, "", true);
  for (const char* part : kPartModels) models.Add(part, "", false);
  UnitBase* ghost = UnitManager::Instance().CreateUnit(
      kGhostGuid, kGhostDigGuid, UnitTypeDefine::RemoteCharacter, {0, 5, 0}, {0, 0, 0}, 0, &models, false);
  if (!ghost) return;
  m_rSyncUnit = ghost;
  ghost->InitStateMap();
  ghost->StartLoadVisual();
  ghost->AddController(ControllerType::CT_SyncCommonMove);
  if (UnitVisualBase* visual = ghost->GetUnitVisual(); visual && SyncUnitMat) {
    if (SceneObject* main = visual->MainObj().Get()) {
      if (const auto renderer = main->GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(SyncUnitMat);
    }
  }
  if (ActorProperty* properties = ghost->GetActorProperty()) {
    for (const auto& [id, value, notify] : kGhostProperties) properties->SetActorProperty(id, value, notify);
  }
}

void TestSyncUnit::TestSerializeData() {
  MoveData move;
  move.SetFaceDirPitch(-3035);
  move.FaceDirYaw = 320984;
  UnitSyncData data;
  move.FillUnitSyncData(move, data, false);
  GameUtil::RecyclePoolObject(MoveData::GetMoveDataFromNetMessage(data.movedata(), nullptr));
}

}  // namespace qx
