#include "animation/animation_event_behaviour.h"

#include "engine/animation/animator.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "units/kinds/local_charactor.h"
#include "units/visual/unit_maps.h"

namespace qx {

QX_TYPE(AnimationEfffectBehaviourProcessorBase) {
  using T = AnimationEfffectBehaviourProcessorBase;
  type.Field("NormalizedTime", &T::NormalizedTime).Field("SupportJump", &T::SupportJump);
  type.Field("SupportClimb", &T::SupportClimb).Field("SupportSwimming", &T::SupportSwimming);
  type.Field("SupportPredeath", &T::SupportPredeath).Field("SupportDead", &T::SupportDead);
  type.Field("IsLocalCharacter", &T::IsLocalCharacter);
}

QX_TYPE(AnimationSoundBehaviourProcessor, AnimationEfffectBehaviourProcessorBase) {
  type.Field("SoundID", &AnimationSoundBehaviourProcessor::SoundID);
}

QX_TYPE(AnimationParticleBehaviourProcessor, AnimationEfffectBehaviourProcessorBase) {
  using T = AnimationParticleBehaviourProcessor;
  type.Field("ParticleName", &T::ParticleName).Field("AttachObjName", &T::AttachObjName);
  type.Field("Duration", &T::Duration).Field("UseObjectDir", &T::UseObjectDir);
  type.Field("IsFollow", &T::IsFollow).Field("HeightOffset", &T::HeightOffset);
}

QX_TYPE(AnimationFootprintBehaviourProcessor, AnimationEfffectBehaviourProcessorBase) {
  using T = AnimationFootprintBehaviourProcessor;
  type.Field("SupportAlive", &T::SupportAlive).Field("BodyPartType", &T::BodyPartType);
  type.Field("AttachObjName", &T::AttachObjName).Field("HeightOffset", &T::HeightOffset);
}

QX_TYPE(AnimationStateParameterSetterBehaviourProcessor, AnimationEfffectBehaviourProcessorBase) {
  using T = AnimationStateParameterSetterBehaviourProcessor;
  type.Field("ParameterName", &T::ParameterName).Field("Value", &T::Value);
  type.Field("ParameterIsInit", &T::ParameterIsInit).Field("ParameterHashIsValid", &T::ParameterHashIsValid);
  type.Field("ParameterNameHash", &T::ParameterNameHash);
}

QX_TYPE(MeleeWeaponDetectorBehaviourProcessor) {
  using T = MeleeWeaponDetectorBehaviourProcessor;
  type.Field("EnableDetectNormalizedTime", &T::EnableDetectNormalizedTime);
  type.Field("DisableDetectNormalizedTime", &T::DisableDetectNormalizedTime);
  type.Field("DetectorIndex", &T::DetectorIndex);
}

QX_TYPE(AnimationEventBehaviour, QXStateMachineBehaviour) {
  using T = AnimationEventBehaviour;
  type.Field("MeleeWeaponDetectors", &T::MeleeWeaponDetectors).Field("SoundInfos", &T::SoundInfos);
  type.Field("ParticleInfos", &T::ParticleInfos).Field("FootprintInfos", &T::FootprintInfos);
  type.Field("StateParameterSetters", &T::StateParameterSetters);
}

namespace {

AnimationUnitConditions ConditionsOf(const UnitBase& unit) {
  using enum AnimationUnitLifeType;
  return {.is_local = dynamic_cast<const LocalCharactor*>(&unit) != nullptr,
          .jumping = unit.HasState(MoveStateType::PreJump) || unit.HasState(MoveStateType::Jump),
          .climbing = unit.HasState(MoveStateType::Climb),
          .swimming = unit.HasState(MoveStateType::Swiming),
          .life = unit.HasState(BodyStateType::PreDeath) ? Predeath
                  : unit.IsDead()                        ? Dead
                                                         : Normal};
}

}  // namespace

bool AnimationEfffectBehaviourProcessorBase::IsCanExecute(float normalized_time,
                                                          const AnimationUnitConditions& unit) const {
  return normalized_time >= NormalizedTime && (!IsLocalCharacter || unit.is_local) &&
         (SupportJump || !unit.jumping) && (SupportClimb || !unit.climbing) &&
         (SupportSwimming || !unit.swimming) &&
         (SupportPredeath || unit.life != AnimationUnitLifeType::Predeath) &&
         (SupportDead || unit.life != AnimationUnitLifeType::Dead);
}

void AnimationSoundBehaviourProcessor::OnExecute(Animator&, UnitBase& unit) const {
  unit.OnAnimSound(SoundID);
}

void AnimationParticleBehaviourProcessor::OnExecute(Animator&, UnitBase& unit) const {
  unit.OnAnimParticle(ParticleName, AttachObjName, Duration, UseObjectDir, IsFollow, HeightOffset);
}

bool AnimationFootprintBehaviourProcessor::IsCanExecute(float normalized_time,
                                                        const AnimationUnitConditions& unit) const {
  return AnimationEfffectBehaviourProcessorBase::IsCanExecute(normalized_time, unit) &&
         (SupportAlive || unit.life != AnimationUnitLifeType::Normal);
}

void AnimationFootprintBehaviourProcessor::OnExecute(Animator&, UnitBase& unit) const {
  if (auto* character = dynamic_cast<Charactor*>(&unit))
    character->SpawnFootprint(BodyPartType, AttachObjName, HeightOffset);
}

void AnimationStateParameterSetterBehaviourProcessor::CheckParameterHash() {
  if (ParameterIsInit) return;
  ParameterHashIsValid = !ParameterName.empty();
  if (ParameterHashIsValid) ParameterNameHash = NameHash(ParameterName);
}

void AnimationStateParameterSetterBehaviourProcessor::OnExecute(Animator& animator, UnitBase&) const {
  if (ParameterIsInit && ParameterHashIsValid) animator.SetFloat(ParameterNameHash, Value);
}

void AnimationEventBehaviour::Flags::Resize(size_t count) {
  if (count < std::min(count_, kInPlace)) first_ &= (uint64_t{1} << count) - 1;
  more_.resize(count > kInPlace ? count - kInPlace : 0);
  count_ = count;
}

void AnimationEventBehaviour::Flags::ClearAll() {
  first_ = 0;
  more_.assign(more_.size(), false);
}

// The map's entry for an animator, or its want of one, stays as it is until the map's version moves on. A
// unit that the entry names and that has gone stays gone, and the search upwards is made again each time.
Handle<UnitBase> AnimationEventBehaviour::UnitOf(Animator& animator, Pass& pass) {
  const uint64_t version = UnitAnimatorMap::Version();
  if (pass.map_version != version) {
    pass.map_version = version;
    pass.mapped = UnitAnimatorMap::GetUnit(animator);
  }
  if (pass.mapped) return pass.mapped;
  const Handle<UnitVisualMapping> mapping = animator.Object().GetComponentInParent<UnitVisualMapping>();
  return mapping ? mapping->Unit() : nullptr;
}

AnimationEventBehaviour::Pass& AnimationEventBehaviour::PassOf(Animator& animator) {
  Pass& pass = RecordOf(animator);
  pass.unit = UnitOf(animator, pass);
  return pass;
}

AnimationEventBehaviour::Pass& AnimationEventBehaviour::RecordOf(Animator& animator) {
  // A memo is the caller's for this behaviour and this animator, whose entry stays in place for as long as
  // the animator lives: only those of animators that have gone are ever erased.
  BehaviourMemo* const memo = Memo();
  auto* pass = memo ? static_cast<Pass*>(memo->record) : nullptr;
  if (!pass) {
    auto found = passes_.find(animator);
    if (found == passes_.end()) {
      // Whenever an animator is new, those that have died make room.
      std::erase_if(passes_, [](const auto& entry) { return !entry.first; });
      found = passes_.try_emplace(animator).first;
    }
    pass = &found->second;
    if (memo) memo->record = pass;
  }
  pass->IsExecuted.Resize(SoundInfos.size() + ParticleInfos.size() + FootprintInfos.size() +
                          StateParameterSetters.size());
  return *pass;
}

void AnimationEventBehaviour::QXOnStateEnter(Animator& animator, int) {
  Pass& pass = PassOf(animator);
  if (!pass.unit) return;
  pass.loop = 0;
  for (const MeleeWeaponDetectorBehaviourProcessor& window : MeleeWeaponDetectors)
    pass.unit->InitDetector(Param().FullPathHash, window.EnableDetectNormalizedTime,
                            window.DisableDetectNormalizedTime);
  CheckEffect(animator, pass, Param().NormalizedTime, true);
}

void AnimationEventBehaviour::QXOnStateUpdate(Animator& animator, int) {
  Pass& pass = RecordOf(animator);
  const float time = Param().NormalizedTime;
  const int loop = Param().Loop ? std::max(FloorToInt(time), 0) : pass.loop;
  const float at = Param().Loop ? std::fmod(time, 1.0f) : time;
  const bool rearm = loop != pass.loop;
  // Most updates come between two processors' times, and would find each one either done or not yet due:
  // then nothing runs and the pass stays as it is, so the unit, which lies apart, need not be found. The
  // one found last is left in the record, and every call that uses a unit finds it anew.
  if (!rearm && !IsAnyDue(pass, at)) return;
  pass.unit = UnitOf(animator, pass);
  if (!pass.unit) return;
  pass.loop = loop;
  CheckEffect(animator, pass, at, rearm);
}

bool AnimationEventBehaviour::IsAnyDue(const Pass& pass, float time) const {
  size_t index = 0;
  bool due = false;
  const auto look = [&](const auto& processors) {
    for (const AnimationEfffectBehaviourProcessorBase& processor : processors) {
      const size_t flag = index++;
      due = due || (!pass.IsExecuted[flag] && time >= processor.NormalizedTime);
    }
  };
  look(SoundInfos), look(ParticleInfos), look(FootprintInfos), look(StateParameterSetters);
  return due;
}

void AnimationEventBehaviour::QXOnStateExit(Animator& animator, int) {
  Pass& pass = PassOf(animator);
  if (!pass.unit) return;
  pass.loop = 0;
  CheckEffect(animator, pass, 1, false);
}

void AnimationEventBehaviour::CheckEffect(Animator& animator, Pass& pass, float time, bool rearm) {
  if (rearm) pass.IsExecuted.ClearAll();
  UnitBase& unit = *pass.unit;
  // Most updates find every processor done or not yet due, and need not look at the unit. It is read before
  // the first processor runs, so what one processor does cannot change what the next one sees.
  std::optional<AnimationUnitConditions> conditions;
  size_t index = 0;
  const auto run = [&](const auto& processors) {
    for (const AnimationEfffectBehaviourProcessorBase& processor : processors) {
      const size_t flag = index++;
      if (pass.IsExecuted[flag] || !(time >= processor.NormalizedTime)) continue;
      if (!conditions) conditions = ConditionsOf(unit);
      if (!processor.IsCanExecute(time, *conditions)) continue;
      pass.IsExecuted.Set(flag);
      processor.OnExecute(animator, unit);
    }
  };
  run(SoundInfos), run(ParticleInfos), run(FootprintInfos), run(StateParameterSetters);
}

}  // namespace qx
