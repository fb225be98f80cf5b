/*
 * Drops particle effects on the ground below its object as that object moves. Update waits for the
 * pause and then the distance, Emit starts the effect and notes its number, and Refresh draws the
 * next pair of limits. The list of numbers caps how many effects are alive, and OnComplete takes
 * finished ones out.
 */
#include "audio_fx/ground_particle_emitter.h"

#include "audio_fx/particle_player.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/reflection/declare.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(GroundParticleEmitter, Component) {
  using Self = GroundParticleEmitter;
  type.Field("ParticleName", &Self::ParticleName).Field("Duration", &Self::Duration);
  type.Field("EmitIntervalRange", &Self::EmitIntervalRange)
      .Field("EmitDistanceRange", &Self::EmitDistanceRange);
  type.Field("EmitCount", &Self::EmitCount).Field("MaxActiveParticle", &Self::MaxActiveParticle);
  type.Field("StopParticleByDisable", &Self::StopParticleByDisable);
}

void GroundParticleEmitter::Refresh() {
  EmitInterval = Random::Shared().Range(EmitIntervalRange.x, EmitIntervalRange.y);
  EmitDistance = Random::Shared().Range(EmitDistanceRange.x, EmitDistanceRange.y);
  EmitTimer = 0;
}

void GroundParticleEmitter::Update() {
  if (ParticleName.empty() || EmitCount == 0 || MaxActiveParticle <= 0) return;
  EmitTimer += Time::Delta();
  // Tested before the ground is sampled, so no ray is cast during the pause.
  if (LastEmitPosition && EmitTimer < EmitInterval) return;

  Vector3 point = Object().Position();
  const GroundSample ground = SubSceneManagerExtension::SampleSubSceneHeightByRay(
      point, true, SubSceneManagerExtension::SampleGroundHeightLayerMask(), false);
  point.y = ground.height;
  // With a pause of 0.7 s and a distance of 0.8 m, an object that has gone 0.5 m after 0.7 s waits
  // here until it reaches 0.8 m.
  if (LastEmitPosition && Distance(point, *LastEmitPosition) < EmitDistance) return;

  LastEmitPosition = point;
  // Tilts the forward axis with the slope. On level ground it stays kForward, whichever way the
  // object faces.
  Emit(point, FromToRotation(kUp, ground.normal) * kForward);
  Refresh();
}

void GroundParticleEmitter::Emit(const Vector3& point, const Vector3& direction) {
  const auto parameter = ParticleProcessorParameter::Take();
  parameter->FillByWorldPosition(ParticleName, point, direction, Duration);
  parameter->OnCompleteEventHandler = {this, &GroundParticleEmitter::OnComplete};
  ParticlePlayer::Play(parameter);

  EmittedParticleList.push_back(parameter->ParticleNumber);
  // With a limit of 5, the sixth number makes the list too long and the first is stopped.
  if (std::ssize(EmittedParticleList) <= MaxActiveParticle) return;
  ParticlePlayer::StopByNum(EmittedParticleList.front());
  EmittedParticleList.erase(EmittedParticleList.begin());
}

void GroundParticleEmitter::OnComplete(const std::string&,
                                       const std::shared_ptr<ParticleProcessorParameter>& parameter) {
  std::erase(EmittedParticleList, parameter->ParticleNumber);
}

void GroundParticleEmitter::OnDisable() {
  LastEmitPosition.reset();
  if (!StopParticleByDisable) return;
  // The member is emptied first, so a completion during a stop cannot change the list being
  // walked.
  for (const int number : std::exchange(EmittedParticleList, {})) ParticlePlayer::StopByNum(number);
}

}  // namespace qx
