#pragma once

#include "units/state/state_counter.h"
#include "units/unit_runable.h"

namespace qx {

class RoleIKManager;

enum class UnitStateCounterType { DisableMoveStateCounter, DisableFastMoveStateCounter, DisableIK, Max };

enum class PersistentFlagType { PersistentFlagPVP };

// A player's character.
class Charactor : public UnitRunable {
 public:
  MoveBehaviorType GetMoveBehaviorType() const { return move_behavior_; }
  // Null for an unknown type.
  StateCounter* GetStateCounter(UnitStateCounterType type);

  // The aim IK is on unless some key disables it, or he swims, climbs or dies.
  void DisableIK(bool disable, int key, bool counting);
  // Fades the aim IK in or out, unless that is where it was sent last.
  void IKEnabledStateIsApply(bool enabled);

  void SetPersistentFlag(int flags) { PersistentFlag = flags; }
  bool CheckPersistentFlag(PersistentFlagType type) const {
    return PersistentFlag >> (static_cast<int>(type) & 31) & 1;
  }

  void OnWeaponTail(const ClipEvent& event);
  // Which row of the PreformEffect table a body part leaves on the ground.
  void AddBodyPartPreformMapping(int body_part, int effect_id) {
    BodyPartPreformMapping[body_part] = effect_id;
  }
  void RemoveBodyPartPreformMapping(int body_part) { BodyPartPreformMapping.erase(body_part); }
  void SpawnFootprint(int body_part, std::string_view attach_name, float height_offset);

  UnitVisualType GetUnitVisualType() const override { return UnitVisualType::Charactor; }
  bool IsAllowActorState(StateType) const override { return true; }
  int GetDetectLayer() const override;
  bool CanStayOnTheAbove() const override { return false; }
  bool IsEnabledMoveTerrainMaterial() const override { return true; }
  int InteractiveGetMonitorType() override;
  void Revive() override;

  // Found by the first refresh after the animation manager is there, with its fade times in seconds.
  Handle<RoleIKManager> IKManager;
  float DisableIKDurationTime = 0.1f, RecoverIKDurationTime = 0.2f;

 protected:
  void OnInit() override;
  void OnReset() override;
  void OnInitState(StateType type, ActorState& record) override;
  using UnitRunable::OnInitVisualWithTemplate;
  void OnInitVisualWithTemplate(int meta_data_id, Handle<SceneObject> base_model,
                                std::span<const Handle<SceneObject>> part_models) override;
  void OnInitVisualWithMetaData(int meta_data_id, const CreateUnitModelInfoCollection* models) override;

 private:
  void BodyStateOnChanged(ActorState& record, int flag, bool on);
  void MoveBehaviorStateOnChanged(ActorState& record, int behavior, bool on);
  bool IsDying() const { return HasState(BodyStateType::PreDeath) || IsDead(); }
  void RefreshPropBones();
  void RefreshIKEnabledState();
  bool FindIKManager();

  MoveBehaviorType move_behavior_ = MoveBehaviorType::Empty;
  std::array<StateCounter, static_cast<size_t>(UnitStateCounterType::Max)> StateCounters;
  bool applied_ik_state_ = false;
  int PersistentFlag = 0;
  std::unordered_map<int, int> BodyPartPreformMapping, PreviousWeaponTailFrameCount;
};

}  // namespace qx
