/*
 * Drives the animators and particle effects of a workbench from its work state. A state change
 * goes to the bound animators, is recorded, and then reaches the effects, which hang on the first
 * bound entry alone. That entry remembers the state its effects were last played for, so repeating
 * a state does not restart them. Binding an animator, or removing the first one while others
 * remain, replays the present stage so that the new body catches up.
 */
#include "interaction/workbench/workbench_anim.h"

#include "animation/anim_util.h"
#include "audio_fx/particle_player.h"
#include "engine/animation/animator.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"

namespace qx::WorkBenchAnim {
namespace {

using enum E_WorkbenchAnimState;

}  // namespace

// Work types without a case, such as 5 or 6, give null, so the caller must check the result.
std::unique_ptr<WorkbenchAnimBase> CreateForWorkType(int workType) {
  switch (workType) {
    case 1:
      return std::make_unique<WeaponAnim>();
    case 2:
      return std::make_unique<ClotheAnim>();
    case 3:
      return std::make_unique<CookingAnim>();
    case 4:
      return std::make_unique<FurnaceAnim>();
    case 7:
      return std::make_unique<HomeAnim>();
    default:
      return nullptr;
  }
}

// Runs again on each bind with the stage unchanged. That is harmless to bodies already showing it,
// since PlayAnimation and TakeEffectTurn both skip a state they have already played.
void WorkbenchAnimBase::OnChangeWorkAnim(E_WorkbenchAnimState state) {
  PlayAnimation(state, false);
  SetWorkState(state);
  PlayEffectState(state);
}

// Skips entries whose animator is gone and, unless `isRebind` is set, those already in the state.
// Going from Working to Working thus does nothing with false and starts the animation over with
// true.
void WorkbenchAnimBase::PlayAnimation(E_WorkbenchAnimState state, bool isRebind) {
  for (WorkbenchAnimData& data : m_AnimDatas) {
    if (!data.m_rAnimCtrl || (!isRebind && data.CurAnimPlayStage == state)) continue;
    // Rebinding comes before the parameter is set, so that the animator starts over and then
    // receives the state.
    data.m_rAnimCtrl->Rebind();
    data.CurAnimPlayStage = state;
    SetAnimParam(data.m_rAnimCtrl, AnimUtil::WorkBenchUseHash, static_cast<int>(state));
  }
}

void WorkbenchAnimBase::SetAnimParam(const Handle<Animator>& controller, int32_t hash, int value) {
  if (controller) controller->SetInteger(hash, value);
}

// There is no fallback to a later entry when the first one's animator is gone. The pointer leads
// into m_AnimDatas, so it must not be kept across a bind or a removal.
WorkbenchAnimData* WorkbenchAnimBase::FirstLive() {
  return m_AnimDatas.empty() || !m_AnimDatas.front().m_rAnimCtrl ? nullptr : &m_AnimDatas.front();
}

// Hands out the first entry once for each change of state and marks it at the same time. Without a
// live first entry nothing is marked, so the effects can still start once a body is there.
WorkbenchAnimData* WorkbenchAnimBase::TakeEffectTurn(E_WorkbenchAnimState state) {
  WorkbenchAnimData* first = FirstLive();
  if (!first || first->CurParticlePlayStage == state) return nullptr;
  first->CurParticlePlayStage = state;
  return first;
}

void WorkbenchAnimBase::PlayEffectState(E_WorkbenchAnimState state) {
  if (!TakeEffectTurn(state)) return;
  StopEffect();
  if (state == Working) PlayEffect(WorkParticleName(), -1);
}

// Overwrites ParticleParameter, and with it the only hold here on the effect before; StopEffect
// has to come first, as in PlayEffectState.
void WorkbenchAnimBase::PlayEffect(std::string_view particleName, float duration) {
  const WorkbenchAnimData* first = FirstLive();
  if (!first) return;
  SceneObject& animated = first->m_rAnimCtrl->Object();
  // Attached to the animator's parent where there is one, otherwise to the animated object itself.
  const Handle<SceneObject> attach = animated.Parent() ? animated.Parent() : Handle(&animated);
  ParticleParameter = ParticleProcessorParameter::Take(ParticleType::NormalParticle);
  ParticleParameter->FillByAttachObj(std::string(particleName), duration, attach, kZero);
  ParticlePlayer::Play(ParticleParameter);
}

void WorkbenchAnimBase::StopEffect() {
  if (ParticleParameter) ParticlePlayer::StopByInstanceId(ParticleParameter->InstanceId);
}

// Replaces `own` without stopping what it held. Callers that want the earlier effect to end must
// call StopOwn first.
void WorkbenchAnimBase::PlayOwn(std::shared_ptr<ParticleProcessorParameter>& own, std::string_view name,
                                float duration, Handle<SceneObject> attach, const Vector3& offset) {
  own = ParticleProcessorParameter::Take(ParticleType::NormalParticle);
  own->FillByAttachObj(std::string(name), duration, attach, kZero, offset);
  ParticlePlayer::Play(own);
}

void WorkbenchAnimBase::StopOwn(const std::shared_ptr<ParticleProcessorParameter>& own) {
  if (own) ParticlePlayer::StopByInstanceId(own->InstanceId);
}

void WorkbenchAnimBase::BindAnim(Handle<Animator> anim, Handle<SceneObject> trans) {
  if (!anim) return;
  const std::string& name = anim->Object().Name();
  if (std::ranges::any_of(m_AnimDatas, [&](const auto& data) { return data.AnimName == name; })) return;
  m_AnimDatas.emplace_back(name, anim, trans);
  // In the base flow, entries already in this stage are left alone, so binding a second body does
  // not restart the first.
  OnChangeWorkAnim(WorkStage);
}

void WorkbenchAnimBase::RemoveAnim(Handle<Animator> anim) {
  if (!anim) return;
  const std::string& name = anim->Object().Name();
  const auto found = std::ranges::find_if(
      m_AnimDatas, [&](const auto& data) { return data.m_rAnimCtrl && data.AnimName == name; });
  if (found == m_AnimDatas.end()) return;
  // Left playing, they would go on where nothing stands and beside the new ones once the body is back.
  const bool carried_effects = found == m_AnimDatas.begin();
  m_AnimDatas.erase(found);
  // Effects hang on the first entry only, so removing a later one leaves them playing.
  if (!carried_effects) return;
  StopEffect();
  StopOwn(OwnParticleParameter);
  // The next entry is now the first. Replaying the stage lets it take over the effects, unless its
  // own mark already shows that stage.
  if (!m_AnimDatas.empty()) OnChangeWorkAnim(WorkStage);
}

void WeaponAnim::PlayEffectState(E_WorkbenchAnimState state) {
  const WorkbenchAnimData* first = TakeEffectTurn(state);
  if (!first) return;
  StopOwn(OwnParticleParameter);
  if (state == Working) {
    // Entering the working state plays one run of particles at once and starts a full cycle; the
    // delay applies only to the runs OnUpdate adds later.
    WeaponDelayStart = false;
    WeaponAnimTime = kCycle;
    WeaponParticleDelay = kShardDelay;
    PlayOwn(OwnParticleParameter, WorkParticleName(), kShardDuration, first->EffectAttachTrans);
  } else {
    PlayOwn(OwnParticleParameter, mWeaponStopParticleName, -1, first->EffectAttachTrans);
  }
}

// Repeats the working animation every kCycle and lets the particles follow kShardDelay later. With
// 0.01 s of the cycle left and a frame of 0.03 s, the cycle starts over at the full kCycle, the
// overshoot of 0.02 s is dropped, and the same frame already takes 0.03 s off the delay.
void WeaponAnim::OnUpdate() {
  if (WorkStage != Working) return;
  const float elapsed = Time::SmoothDelta();
  WeaponAnimTime -= elapsed;
  if (WeaponAnimTime <= 0) {
    WeaponAnimTime = kCycle;
    WeaponDelayStart = true;
    // Forced, because the entries are already in the working state and would otherwise be skipped.
    PlayAnimation(WorkStage, true);
  }
  if (!WeaponDelayStart) return;
  WeaponParticleDelay -= elapsed;
  if (WeaponParticleDelay > 0) return;
  // Cleared until the next cycle sets it again, so one delay gives one run of particles.
  WeaponDelayStart = false;
  WeaponParticleDelay = kShardDelay;
  // The run before is left to end by itself.
  const WorkbenchAnimData* first = FirstLive();
  if (first) PlayOwn(OwnParticleParameter, WorkParticleName(), kShardDuration, first->EffectAttachTrans);
}

// Replaces the base sequence and leaves the animators alone: cooking shows its state through
// particles only, one for working and one for every other state.
void CookingAnim::OnChangeWorkAnim(E_WorkbenchAnimState state) {
  // Recorded even without a body, so that a body streaming in shows the present fire.
  SetWorkState(state);
  const WorkbenchAnimData* first = TakeEffectTurn(state);
  if (!first) return;
  StopOwn(OwnParticleParameter);
  PlayOwn(OwnParticleParameter, state == Working ? mWorkingParticleName : mStopParticleName, 0,
          first->EffectAttachTrans);
}

// Differs from the base in that states other than Working have a particle too, and both are
// shifted by kFireOffset from the attach point. The animators still follow the base sequence.
void FurnaceAnim::PlayEffectState(E_WorkbenchAnimState state) {
  const WorkbenchAnimData* first = TakeEffectTurn(state);
  if (!first) return;
  StopOwn(OwnParticleParameter);
  PlayOwn(OwnParticleParameter, state == Working ? WorkParticleName() : std::string_view(mStopParticleName),
          0, first->EffectAttachTrans, kFireOffset);
}

}  // namespace qx::WorkBenchAnim
