#pragma once

#include "animation/state_machine/state_machine_behaviour.h"
#include "engine/base/handle.h"

namespace qx {

class UnitBase;

enum class AnimationUnitLifeType { Normal, Predeath, Dead };

// What the unit is doing when a processor's time comes.
struct AnimationUnitConditions {
  bool is_local = false, jumping = false, climbing = false, swimming = false;
  AnimationUnitLifeType life = AnimationUnitLifeType::Normal;
};

// Something that happens once in each pass through a state.
struct AnimationEfffectBehaviourProcessorBase {
  virtual ~AnimationEfffectBehaviourProcessorBase() = default;
  // Never before NormalizedTime: the unit is not even looked at until a processor's time has come.
  virtual bool IsCanExecute(float normalized_time, const AnimationUnitConditions& unit) const;
  virtual void OnExecute(Animator& animator, UnitBase& unit) const = 0;

  float NormalizedTime = 0;
  bool SupportJump = true, SupportClimb = false, SupportSwimming = false;
  bool SupportPredeath = false, SupportDead = false;
  bool IsLocalCharacter = false;  // Only for the local player.
};

struct AnimationSoundBehaviourProcessor : AnimationEfffectBehaviourProcessorBase {
  void OnExecute(Animator& animator, UnitBase& unit) const override;

  int SoundID = 0;
};

struct AnimationParticleBehaviourProcessor : AnimationEfffectBehaviourProcessorBase {
  void OnExecute(Animator& animator, UnitBase& unit) const override;

  std::string ParticleName, AttachObjName;
  float Duration = 0;
  bool UseObjectDir = false, IsFollow = false;
  float HeightOffset = 0.02f;
};

struct AnimationFootprintBehaviourProcessor : AnimationEfffectBehaviourProcessorBase {
  bool IsCanExecute(float normalized_time, const AnimationUnitConditions& unit) const override;
  void OnExecute(Animator& animator, UnitBase& unit) const override;

  bool SupportAlive = false;
  int BodyPartType = 0;
  std::string AttachObjName;
  float HeightOffset = 0;
};

// Writes a float parameter of a plain animator. The hash and its two flags come with the asset.
struct AnimationStateParameterSetterBehaviourProcessor : AnimationEfffectBehaviourProcessorBase {
  void CheckParameterHash();
  void OnExecute(Animator& animator, UnitBase& unit) const override;

  std::string ParameterName;
  float Value = 0;
  bool ParameterIsInit = false, ParameterHashIsValid = false;
  int32_t ParameterNameHash = 0;
};

// The part of a state in which a melee weapon may hit. Detection itself follows clip events, not this.
struct MeleeWeaponDetectorBehaviourProcessor {
  float EnableDetectNormalizedTime = 0, DisableDetectNormalizedTime = 0;
  int DetectorIndex = 0;
};

// Sounds, particles, footprints and parameter writes at set times of a state. A state that is left early
// still fires the rest of its pass.
class AnimationEventBehaviour : public QXStateMachineBehaviour {
 public:
  void QXOnStateEnter(Animator& animator, int layer) override;
  void QXOnStateUpdate(Animator& animator, int layer) override;
  void QXOnStateExit(Animator& animator, int layer) override;

  std::vector<MeleeWeaponDetectorBehaviourProcessor> MeleeWeaponDetectors;
  std::vector<AnimationSoundBehaviourProcessor> SoundInfos;
  std::vector<AnimationParticleBehaviourProcessor> ParticleInfos;
  std::vector<AnimationFootprintBehaviourProcessor> FootprintInfos;
  std::vector<AnimationStateParameterSetterBehaviourProcessor> StateParameterSetters;

 private:
  // One flag for each processor, the first 64 in place.
  class Flags {
   public:
    // Keeps the first ones; those added are clear.
    void Resize(size_t count);
    void ClearAll();
    bool operator[](size_t index) const {
      return index < kInPlace ? (first_ >> index & 1) != 0 : more_[index - kInPlace];
    }
    void Set(size_t index) {
      index < kInPlace ? void(first_ |= uint64_t{1} << index) : void(more_[index - kInPlace] = true);
    }

   private:
    static constexpr size_t kInPlace = 64;
    size_t count_ = 0;
    uint64_t first_ = 0;
    std::vector<bool> more_;
  };

  // One animator's present pass through the state.
  struct Pass {
    Handle<UnitBase> unit;
    int loop = 0;
    Flags IsExecuted;  // For the processors of all four lists, in order.
    // What the map from animators to units gave for this animator, as of that map's version.
    uint64_t map_version = 0;
    Handle<UnitBase> mapped;
  };

  // The animator's record, with its unit as of now.
  Pass& PassOf(Animator& animator);
  // The same without the unit, which stays as the last call found it.
  Pass& RecordOf(Animator& animator);
  static Handle<UnitBase> UnitOf(Animator& animator, Pass& pass);
  // Whether a processor that has not run in this pass is due at `time`.
  bool IsAnyDue(const Pass& pass, float time) const;
  void CheckEffect(Animator& animator, Pass& pass, float time, bool rearm);

  std::unordered_map<Handle<Animator>, Pass> passes_;
};

}  // namespace qx
