#pragma once

#include "animation/anim_interfaces.h"
#include "engine/base/ordered_map.h"

namespace qx {

class Animator;
class UnitVisualBase;

// The parameter sink of units whose model has a plain animator: monsters and boxes.
class CharAnimControl : public Tracked, public IAnimParamModifier {
 public:
  using EventHandler = Callback<void(const ClipEvent&)>;

  static constexpr int32_t StandToCreepStateNameHash = NameHash("StandToCreep");
  static constexpr int32_t DieNameHash = NameHash("Die");

  // `visual` owns this control. False if either is missing.
  bool Init(UnitVisualBase* visual, Handle<Animator> animator);
  void Update();
  void Reset();
  // In this state of the lower-body mix layer, that layer stays on even while the unit moves.
  void AddLockMixLowerWeightState(int32_t state) { LockMixLowerWeightEnabledStateList.insert(state); }

  void SetAnimParam(std::string_view name, int value) override { SetAnimParam(IdOf(name), value); }
  void SetAnimParam(std::string_view name, float value) override { SetAnimParam(IdOf(name), value); }
  void SetAnimParam(std::string_view name, bool value) override { SetAnimParam(IdOf(name), value); }
  void SetAnimParam(int32_t id, int value) override { SetAnimParam(id, static_cast<float>(value)); }
  void SetAnimParam(int32_t id, float value) override;
  void SetAnimParam(int32_t id, bool value) override { SetAnimParam(id, value ? 1.0f : 0.0f); }
  void SetLayerWeight(AnimUtil::AnimLayer layer, float weight) override;
  float GetLayerWeight(AnimUtil::AnimLayer) override { return 1; }
  float GetAnimParamValue(int32_t id) override;

  void BeHit() { SetAnimParam(AnimUtil::BodyStateTrigHash, true); }
  void Rebind();
  Handle<Animator> GetAnimator() const { return m_rAnimAtor; }
  void Stop() { IsMoving = false, MoveSpeed = 0; }

  // Handlers of clip events on the unit's main object, one to a name.
  void RegisterEvent(const std::string& name, EventHandler handler);
  void UnregisterEvent(const std::string& name, const EventHandler& handler);
  void ClearEvents();

  bool IsMoving = false;
  float MoveSpeed = 0;

 private:
  static constexpr float kNeverWritten = -1;

  static int32_t IdOf(std::string_view name);
  void UpdateLowerLayerWeight(float speed);
  void RemoveFromBus(const std::string& name, const EventHandler& handler);

  Handle<Animator> m_rAnimAtor;
  UnitVisualBase* m_rVisual = nullptr;
  TextMap<EventHandler> AnimationEvents;
  std::unordered_set<int32_t> LockMixLowerWeightEnabledStateList;
  float PreviousMixLowerWeight = kNeverWritten;
};

}  // namespace qx
