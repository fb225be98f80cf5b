#pragma once

#include "engine/base/handle.h"
#include "engine/math/vector.h"

namespace qx {

class Animator;
class SceneObject;
struct ParticleProcessorParameter;

enum class E_WorkbenchAnimState { Idle, Working, None };

// How a workbench shows that it is working: the work state of its body's animators, and its effects. One kind
// for each kind of bench; electrical and chemistry benches have none.
namespace WorkBenchAnim {

// One animator of a bench's body, known by its object's name.
struct WorkbenchAnimData {
  WorkbenchAnimData(std::string name, Handle<Animator> rAnimCtrl, Handle<SceneObject> effectAttachObj)
      : AnimName(std::move(name)), m_rAnimCtrl(rAnimCtrl), EffectAttachTrans(effectAttachObj) {}

  std::string AnimName;
  E_WorkbenchAnimState CurAnimPlayStage = E_WorkbenchAnimState::None;
  E_WorkbenchAnimState CurParticlePlayStage = E_WorkbenchAnimState::None;  // Kept on the first only.
  Handle<Animator> m_rAnimCtrl;
  Handle<SceneObject> EffectAttachTrans;  // Where the kind's own effects hang: above the body.
};

// Sets the animators' "WorkBenchUse" to the state, and plays the kind's work effect while working.
class WorkbenchAnimBase {
 public:
  virtual ~WorkbenchAnimBase() = default;

  // Empty where the kind has none.
  virtual std::string_view WorkParticleName() const { return {}; }
  // An animator of a name that is bound already is ignored. A new one takes the present state at once.
  virtual void BindAnim(Handle<Animator> anim, Handle<SceneObject> trans);
  virtual void OnChangeWorkAnim(E_WorkbenchAnimState state);
  virtual void OnUpdate() {}
  virtual void PlayEffectState(E_WorkbenchAnimState state);

  void PlayAnimation(E_WorkbenchAnimState state, bool isRebind);
  void SetWorkState(E_WorkbenchAnimState stage) { WorkStage = stage; }
  static void SetAnimParam(const Handle<Animator>& controller, int32_t hash, int value);
  void PlayEffect(std::string_view particleName, float duration);
  void StopEffect();
  // The bench's effects hang above its first animator's body, and go with that body: any animator left
  // takes them up.
  void RemoveAnim(Handle<Animator> anim);

  std::vector<WorkbenchAnimData> m_AnimDatas;
  E_WorkbenchAnimState WorkStage = E_WorkbenchAnimState::Idle;
  std::shared_ptr<ParticleProcessorParameter> ParticleParameter;
  // The effect that a kind plays by its own rules, apart from the one above.
  std::shared_ptr<ParticleProcessorParameter> OwnParticleParameter;

 protected:
  // The first animator that still exists, or null; its effects are the bench's.
  WorkbenchAnimData* FirstLive();
  // The first entry, if its animator exists and its effect is not already that of `state`, with the state
  // noted.
  WorkbenchAnimData* TakeEffectTurn(E_WorkbenchAnimState state);
  // Plays an effect through the kind's own request, stopping the one before.
  static void PlayOwn(std::shared_ptr<ParticleProcessorParameter>& own, std::string_view name, float duration,
                      Handle<SceneObject> attach, const Vector3& offset = kZero);
  static void StopOwn(const std::shared_ptr<ParticleProcessorParameter>& own);
};

class WeaponAnim : public WorkbenchAnimBase {
 public:
  std::string_view WorkParticleName() const override { return "EF_WorkBench_Weapon001_Shard__01"; }
  void OnUpdate() override;
  void PlayEffectState(E_WorkbenchAnimState state) override;

  // Seconds until the animation starts again, and from then until the shards fly again.
  float WeaponAnimTime = 0, WeaponParticleDelay = 0;
  bool WeaponDelayStart = false;
  std::string mWeaponStopParticleName = "EF_WorkBench_Weapon001_Shard__02";

  static constexpr float kCycle = 10, kShardDelay = 0.65f, kShardDuration = 8.7f;
};

class ClotheAnim : public WorkbenchAnimBase {
 public:
  std::string_view WorkParticleName() const override { return "EF_WorkBench_Clothe001__01"; }
};

// Only its fire changes; it leaves the animators alone, but keeps the state for the next body.
class CookingAnim : public WorkbenchAnimBase {
 public:
  void OnChangeWorkAnim(E_WorkbenchAnimState state) override;

  std::string mWorkingParticleName = "EF_WorkBench_Cooking001_Fire__01";
  std::string mStopParticleName = "EF_WorkBench_Cooking001_Fire__02";
};

// Only its fire changes; it leaves the animators alone, but keeps the state for the next body.
class FurnaceAnim : public WorkbenchAnimBase {
 public:
  std::string_view WorkParticleName() const override { return "EF_WorkBench_Furnace001_Fire__01"; }
  void OnChangeWorkAnim(E_WorkbenchAnimState state) override {
    // Recorded even without a body, so that a body streaming in shows the present fire.
    SetWorkState(state);
    PlayEffectState(state);
  }
  void PlayEffectState(E_WorkbenchAnimState state) override;

  std::string mStopParticleName = "EF_WorkBench_Furnace001_Fire__02";

  static constexpr Vector3 kFireOffset{0, 0.747f, 0.375f};
};

class HomeAnim : public WorkbenchAnimBase {
 public:
  std::string_view WorkParticleName() const override { return "EF_WorkBench_Home001_Work__01"; }
};

// The kind for a bench's work type; null for those without one.
std::unique_ptr<WorkbenchAnimBase> CreateForWorkType(int workType);

}  // namespace WorkBenchAnim
}  // namespace qx
