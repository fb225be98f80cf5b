/*
 * Implements a player's character on top of UnitRunable, mainly by turning state changes into
 * visible effects. Body and move behavior changes arrive through callbacks added in OnInitState,
 * and both refresh the hand bones and the aim IK. The IK decision is computed afresh from counters
 * and states each time, then sent on only if it differs from the last one sent. Weapon tails and
 * footprints come from animation events and go to scripts and to the particle system.
 */
#include "units/kinds/charactor.h"

#include "animation/anim_controller.h"
#include "animation/anim_manager_new.h"
#include "animation/ik/role_ik_manager.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "script/tables/combat_records.h"
#include "script/tables/game_table_manager.h"
#include "units/visual/charactor_visual.h"

namespace qx {
namespace {

// Whatever he holds hangs on these.
constexpr std::string_view kPropBones[] = {"Lod0_Bip001_PropL", "Lod0_Bip001_PropR"};

constexpr int kDyingMonitorType = 9998, kCharacterMonitorType = 9999;

}  // namespace

void Charactor::OnInit() { InitRunnablePrimites(kProperty | kExcutor); }

void Charactor::OnReset() {
  // Without the handle, the next IK refresh has to search again and so finds the manager of the
  // next animation setup.
  IKManager = nullptr;
  applied_ik_state_ = false;
  move_behavior_ = MoveBehaviorType::Empty;
  PersistentFlag = 0;
  for (StateCounter& counter : StateCounters) counter.Clear();
  UnitRunable::OnReset();
  BodyPartPreformMapping.clear();
  PreviousWeaponTailFrameCount.clear();
}

void Charactor::OnInitVisualWithTemplate(int, Handle<SceneObject> base_model,
                                         std::span<const Handle<SceneObject>> part_models) {
  InitVisual();
  // The cast is unchecked, so InitVisual must have created a CharactorVisual or a class derived
  // from it.
  static_cast<CharactorVisual*>(GetUnitVisual())->InitVisual(base_model, part_models);
}

void Charactor::OnInitVisualWithMetaData(int meta_data_id, const CreateUnitModelInfoCollection* models) {
  InitVisual();
  if (models) return static_cast<CharactorVisual*>(GetUnitVisual())->InitVisual(*models);
  Log::Error(" ERROR Charactor InitWithMetaData Visual is null Guid = {} metadataID = {}", Guid(),
             meta_data_id);
}

void Charactor::OnInitState(StateType type, ActorState& record) {
  UnitRunable::OnInitState(type, record);
  if (type == StateType::BodyState)
    record.AddStateStateOnChangedCallback({this, &Charactor::BodyStateOnChanged});
  if (type == StateType::MoveBehaviorState) {
    // Added before the initial state is set, so that entering StandIdle can already reach the
    // callback.
    record.AddStateStateOnChangedCallback({this, &Charactor::MoveBehaviorStateOnChanged});
    record.SetActorState(MoveBehaviorType::StandIdle, true);
  }
}

void Charactor::BodyStateOnChanged(ActorState&, int, bool) {
  RefreshPropBones();
  RefreshIKEnabledState();
}

void Charactor::MoveBehaviorStateOnChanged(ActorState&, int behavior, bool on) {
  // Stored before the refreshes, because RefreshPropBones reads it.
  move_behavior_ = static_cast<MoveBehaviorType>(behavior);
  if (const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>())
    events->PlayerMoveBehaviorStateOnChanged(GetDigGuid(), behavior, on);
  RefreshPropBones();
  RefreshIKEnabledState();
}

void Charactor::RefreshPropBones() {
  using enum MoveBehaviorType;
  // When he starts to climb, both prop bones are switched off and what hangs on them disappears.
  // Back in StandIdle they are switched on again, unless he is dying.
  const bool hands_are_busy =
      move_behavior_ == Climb || move_behavior_ == Swimming || move_behavior_ == InWaterIdle;
  for (const std::string_view bone : kPropBones) SetBoneActive(bone, !hands_are_busy && !IsDying());
}

void Charactor::RefreshIKEnabledState() {
  const bool enabled = !GetStateCounter(UnitStateCounterType::DisableIK)->CurrentState() &&
                       !HasState(MoveStateType::Swiming) && !HasState(MoveStateType::Climb) && !IsDying();
  if (IKManager) return IKEnabledStateIsApply(enabled);
  // The animation manager may not be there yet, so the search is put off. If it still finds
  // nothing, no fade is sent and the next refresh tries again.
  Defer([this, enabled] {
    if (FindIKManager()) IKEnabledStateIsApply(enabled);
  });
}

bool Charactor::FindIKManager() {
  // The cast gives null for a missing modifier as well as for one of another class. The fade times
  // then stay as they were.
  if (const auto* manager = dynamic_cast<AnimManagerNew*>(AnimController::ModifierOf(*this))) {
    DisableIKDurationTime = manager->DisableIKDurationTime;
    RecoverIKDurationTime = manager->RecoverIKDurationTime;
    IKManager = manager->m_rIKMgr;
  }
  return IKManager != nullptr;
}

void Charactor::IKEnabledStateIsApply(bool enabled) {
  // Returns before the exchange on purpose: a request that reaches no aim IK must not be
  // remembered as sent, or the same request would be skipped later.
  if (!IKManager || !IKManager->Aim()) return;
  // From false, a request for true fades in over 0.2 seconds by default. A second true stops here,
  // and a false then fades out over 0.1.
  if (std::exchange(applied_ik_state_, enabled) == enabled) return;
  IKManager->Aim()->FadeCross(enabled, enabled ? RecoverIKDurationTime : DisableIKDurationTime);
}

StateCounter* Charactor::GetStateCounter(UnitStateCounterType type) {
  const int index = static_cast<int>(type);
  // Max is 3, so indexes 0 to 2 have a counter. DisableIK is 2, which is why its callers use the
  // result without a null check.
  return HasIndex(StateCounters, index) ? &StateCounters[index] : nullptr;
}

void Charactor::DisableIK(bool disable, int key, bool counting) {
  GetStateCounter(UnitStateCounterType::DisableIK)->UpdateStateCounterMap(disable, key, counting);
  RefreshIKEnabledState();
}

void Charactor::Revive() {
  for (StateCounter& counter : StateCounters) counter.Clear();
  // If true was the last state sent, keeping it would make the next request for true look like a
  // repeat, and no fade would start.
  applied_ik_state_ = false;
  RefreshIKEnabledState();
  UnitRunable::Revive();
}

void Charactor::OnWeaponTail(const ClipEvent& event) {
  // Frames are remembered per event integer, so two different tails in the same frame do not block
  // each other.
  if (!IsFirstInFrame(PreviousWeaponTailFrameCount, event.integer) || !MainObj()) return;
  if (const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>())
    events->UnitOnWeaponTail(GetDigGuid(), MainObj(), event.integer);
}

void Charactor::SpawnFootprint(int body_part, std::string_view attach_name, float height_offset) {
  // Goes from body part to effect id, to table row, to the entry for the current terrain. A miss
  // in the first two steps ends quietly.
  const int* effect_id = FindValue(BodyPartPreformMapping, body_part);
  const auto row = effect_id ? Data::GameTableManager::GetData<Data::PreformEffect>(*effect_id) : nullptr;
  if (!row) return;
  const auto* surface = FindValue(row->_SurfaceEffect, GetCurrentTerrainType());
  // The default is for a terrain without an entry. An entry that lacks a name does not fall back
  // to it.
  OnAnimParticle(surface ? surface->EffectName.value_or("") : row->_DefaultEffectName, attach_name, 0, true,
                 false, height_offset);
}

// Removes one layer from the common mask: 0b1110 without the layer whose bit is 0b0100 gives
// 0b1010.
int Charactor::GetDetectLayer() const { return GetCommonDetectLayer() & ~MaskOf(InteractiveGetLayer()); }

int Charactor::InteractiveGetMonitorType() {
  return HasState(BodyStateType::PreDeath) ? kDyingMonitorType : kCharacterMonitorType;
}

}  // namespace qx
