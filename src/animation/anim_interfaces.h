#pragma once

#include "animation/anim_util.h"
#include "engine/base/callback.h"
#include "engine/base/error.h"
#include "movement/control_define.h"
#include "units/state/unit_state_define.h"

// How the rest of the game reaches a unit's animation; its AnimController hands these out. Every class that
// implements one is also Tracked.
namespace qx {

class AnimParamSmootherManager;
class UnitBase;
enum class LadderOperatorType;

class IAnimControlInterface {
 public:
  using Done = Callback<void()>;

  virtual ~IAnimControlInterface() = default;
  virtual void ChangePose(PoseStateType pose) = 0;
  virtual void Attack() = 0;
  // Those that answer say whether the action started.
  virtual bool Jump() = 0;
  virtual void LandOnGround(Done on_lock_over) = 0;
  virtual void StartSwim() = 0;
  virtual void EndSwim() = 0;
  virtual void StartClimb(LadderOperatorType mark, bool immediately) = 0;
  virtual void EndClimb(LadderOperatorType mark, bool immediately) = 0;
  virtual void Climbing(ControlDefine::ControlEvent order) = 0;
  virtual bool Predeath(Done done) = 0;
  virtual bool Die(Done done, bool ignore_transition_animation) = 0;
  virtual bool Realive(Done done) = 0;
  virtual void ResetAnimControlInterface() = 0;
};

// A trigger is set as the bool true.
class IAnimParamModifier {
 public:
  virtual ~IAnimParamModifier() = default;
  virtual void SetAnimParam(std::string_view name, int value) = 0;
  virtual void SetAnimParam(std::string_view name, float value) = 0;
  virtual void SetAnimParam(std::string_view name, bool value) = 0;
  virtual void SetAnimParam(int32_t id, int value) = 0;
  virtual void SetAnimParam(int32_t id, float value) = 0;
  virtual void SetAnimParam(int32_t id, bool value) = 0;
  virtual void SetLayerWeight(AnimUtil::AnimLayer layer, float weight) = 0;
  virtual float GetLayerWeight(AnimUtil::AnimLayer layer) = 0;
  virtual float GetAnimParamValue(int32_t id) = 0;

  // Lines that writing a parameter reads, which lie behind pointers, for a caller that asks for them ahead of
  // its next writes. They are only ever fetched, never followed, so they may have gone stale since.
  using HotLines = std::array<const void*, 4>;
  virtual void ListHotLines(HotLines& lines) const { lines = {}; }
};

class IIkInterface {
 public:
  virtual ~IIkInterface() = default;
  virtual void SetAimIKLimitAngle(float max, float min) = 0;
  // In client coordinates.
  virtual void SetAimIKTargetPos(const Vector3& target) = 0;
  virtual void ResetIKInterface() = 0;
};

// Turns a unit's movement into animator parameters, once a frame.
class IUnitMoveAnimAdepter {
 public:
  virtual ~IUnitMoveAnimAdepter() = default;
  virtual void Init(UnitBase* owner, IAnimControlInterface* control, IAnimParamModifier* modifier,
                    AnimParamSmootherManager* smoothers) = 0;
  virtual void Reset() = 0;
  virtual void Update() = 0;
};

// For units that have no such actions. No callback is ever called.
class EmptyAnimControlInterface final : public Tracked, public IAnimControlInterface {
 public:
  // It has no state, so one serves all.
  static EmptyAnimControlInterface& Shared() {
    static auto& shared = *new EmptyAnimControlInterface;
    return shared;
  }

  void ChangePose(PoseStateType) override {}
  void Attack() override {}
  bool Jump() override { return false; }
  void LandOnGround(Done) override {}
  void StartSwim() override {}
  void EndSwim() override {}
  void StartClimb(LadderOperatorType, bool) override {}
  void EndClimb(LadderOperatorType, bool) override {}
  void Climbing(ControlDefine::ControlEvent) override {}
  bool Predeath(Done) override { return false; }
  bool Die(Done, bool) override { return false; }
  bool Realive(Done) override { return false; }
  void ResetAnimControlInterface() override {}
};

// For units that cannot aim. Asking them to throws.
class EmptyIKInterface final : public Tracked, public IIkInterface {
 public:
  // It has no state, so one serves all.
  static EmptyIKInterface& Shared() {
    static auto& shared = *new EmptyIKInterface;
    return shared;
  }

  void SetAimIKLimitAngle(float, float) override {
    throw Error("aim limits are not implemented for this unit");
  }
  void SetAimIKTargetPos(const Vector3&) override { throw Error("aiming is not implemented for this unit"); }
  void ResetIKInterface() override {}
};

// A parameter write that waits for the unit's visual.
class AsyncAnimParamSetterBase {
 public:
  virtual ~AsyncAnimParamSetterBase() = default;
  void Execute(IAnimParamModifier* modifier) const { OnExecute(modifier); }

 protected:
  virtual void OnExecute(IAnimParamModifier* modifier) const = 0;
};

class AsyncAnimParamBSetter final : public AsyncAnimParamSetterBase {
 public:
  std::string Name;
  bool Value = false;

 private:
  void OnExecute(IAnimParamModifier* modifier) const override {
    if (modifier) modifier->SetAnimParam(Name, Value);
  }
};

}  // namespace qx
