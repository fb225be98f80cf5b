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
  void AddLockMixLowerWeightState(int32_t state) {
    if (!LocksMixLowerWeight(state)) LockMixLowerWeightEnabledStateList.push_back(state);
  }

  void SetAnimParam(std::string_view name, int value) override { SetAnimParam(IdOf(name), value); }
  void SetAnimParam(std::string_view name, float value) override { SetAnimParam(IdOf(name), value); }
  void SetAnimParam(std::string_view name, bool value) override { SetAnimParam(IdOf(name), value); }
  void SetAnimParam(int32_t id, int value) override { SetAnimParam(id, static_cast<float>(value)); }
  void SetAnimParam(int32_t id, float value) override;
  void SetAnimParam(int32_t id, bool value) override { SetAnimParam(id, value ? 1.0f : 0.0f); }
  void SetLayerWeight(AnimUtil::AnimLayer layer, float weight) override;
  float GetLayerWeight(AnimUtil::AnimLayer) override { return 1; }
  float GetAnimParamValue(int32_t id) override;
  void ListHotLines(HotLines& lines) const override;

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

  bool LocksMixLowerWeight(int32_t state) const {
    return (locks_usual_states_ && (state == StandToCreepStateNameHash || state == DieNameHash)) ||
           std::ranges::count(LockMixLowerWeightEnabledStateList, state) > 0;
  }

  // What each frame reads comes first, ahead of the event handlers.
  Handle<Animator> m_rAnimAtor;
  UnitVisualBase* m_rVisual = nullptr;
  float PreviousMixLowerWeight = kNeverWritten;
  // Every control locks the two usual states from Init on, which a moving unit asks about in every frame
  // without reading a list of its own.
  bool locks_usual_states_ = false;
  std::vector<int32_t> LockMixLowerWeightEnabledStateList;  // The others.
  TextMap<EventHandler> AnimationEvents;
};

}  // namespace qx
