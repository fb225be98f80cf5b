/*
 * Carries one effect instance through its plays. Play takes the parameter, places the object and
 * restarts its emitters; Update ends emission once the duration has run out; CheckStop then
 * reports the end when no emitter is alive and no trail is enabled. Stopping and being over are
 * thus separate, since particles already out live on. The player lets go of Parameter when it
 * caches the instance, so what reads it needs a play under way.
 */
#include "audio_fx/particle_processor.h"

#include "core/util/float_compare.h"
#include "engine/base/time.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/graphics/ribbons.h"

namespace qx {

ParticleProcessor::ParticleProcessor(SceneObject& instance)
    : ParticleObj(instance),
      ParticleSystemList(instance.GetComponentsInChildren<ParticleEmitter>(Inactive::Include)),
      TrailRendererList(instance.GetComponentsInChildren<Trail>(Inactive::Include)) {
  has_parts_ = !(ParticleSystemList.empty() && TrailRendererList.empty());
  // Kept in step with ParticleSystemList by index, because Stop switches loop off and the next
  // Play must know which emitters had it.
  for (const auto& system : ParticleSystemList) ParticleDefaultLoopStateList.push_back(system->loop);
}

void ParticleProcessor::Play(std::shared_ptr<ParticleProcessorParameter> parameter) {
  Parameter = std::move(parameter);
  if (!Valid()) return;
  Place();
  for (size_t i = 0; i < ParticleSystemList.size(); ++i) {
    ParticleEmitter* system = ParticleSystemList[i].Get();
    if (!system) continue;
    // Undoes what Stop did in an earlier play. An emitter that did not loop when loaded is left as
    // it is.
    system->loop |= ParticleDefaultLoopStateList[i];
    system->Stop();  // So that it plays from the start.
    system->Play();
  }
  for (const auto& trail : TrailRendererList) {
    if (trail) trail->Clear();
  }
  // With a duration of 0 or less the timer stays off and Update does nothing. With 2.5, a play
  // begun at real time 100 stops emitting in the first update from about 102.5 on.
  TimerWorking = FloatCompareExtend::GT(Parameter->Duration, 0);
  StartTime = Time::Real();
  // Comes last, so that a handler that stops the effect finds it already playing.
  Parameter->OnStartEventHandler(Parameter->InstanceId, Parameter);
}

void ParticleProcessor::Place() {
  SceneObject& object = *ParticleObj;
  // Also without an attach object: under its last owner it would move and hide with that.
  object.SetParent(Parameter->AttachObj, Keep::Local);
  // Set after the parent, since a change of parent that keeps the local values would carry a world
  // position along.
  Parameter->UseWorldPosition ? object.SetPosition(Parameter->WorldPosition)
                              : object.SetLocalPosition(Parameter->Offset);
  Approximately(Parameter->Dir, kZero) ? object.SetLocalRotation(kIdentity)
                                       : object.SetRotation(LookRotation(Parameter->Dir));
  object.SetLocalScale(kOne);
  // The player switched the object off when it cached it. It comes back on only once it stands in
  // its new place.
  object.SetActive(true);
}

void ParticleProcessor::Stop() {
  if (!Valid()) return;
  for (const auto& system : ParticleSystemList) {
    if (!system) continue;
    system->loop = false;
    system->Stop();
  }
}

void ParticleProcessor::ImmediatelyStop() {
  // Emission ends first, so that no new particles follow the clearing. An instance waiting in the
  // cache has no parameter, so Stop returns at once, but its particles are still cleared.
  Stop();
  for (const auto& system : ParticleSystemList) {
    if (system) system->Clear();
  }
}

void ParticleProcessor::Update() {
  if (!TimerWorking ||
      !FloatCompareExtend::GE(static_cast<float>(Time::Real() - StartTime), Parameter->Duration))
    return;
  // Makes the timer fire once a play; later updates return early.
  TimerWorking = false;
  Stop();
}

bool ParticleProcessor::CheckStop() const {
  // An effect whose object is gone, or hidden along with a parent, counts as over, so it does not
  // stay in the player's list.
  if (!Valid() || !ParticleObj->IsActiveInHierarchy()) return true;
  const auto alive = [](const Handle<ParticleEmitter>& system) { return system && system->IsAlive(); };
  // The emitter that lived at the last check most often still does, and then the others need not be read.
  if (alive(alive_hint_)) return false;
  if (const auto found = std::ranges::find_if(ParticleSystemList, alive); found != ParticleSystemList.end()) {
    alive_hint_ = *found;
    return false;
  }
  return std::ranges::none_of(TrailRendererList,
                              [](const auto& trail) { return trail && trail->IsEnabled(); });
}

void ParticleProcessor::PrefetchLinks() const {
  ParticleObj.Prefetch();
  alive_hint_.Life().Prefetch();
}

void ParticleProcessor::PrefetchEmitter() const {
  if (const ParticleEmitter* emitter = alive_hint_.Get()) emitter->PrefetchLiveness();
}

void ParticleProcessor::Complete() const {
  // Must run before the player resets Parameter. A handler may keep the shared pointer; Take
  // passes over parameters that are still held.
  Parameter->OnCompleteEventHandler(Parameter->InstanceId, Parameter);
}

void ParticleProcessor::SetActive(bool active) {
  if (ParticleObj) ParticleObj->SetActive(active);
}

void ParticleProcessor::Destroy() {
  if (ParticleObj) ParticleObj->Destroy();
}

}  // namespace qx
