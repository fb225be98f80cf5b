#pragma once

#include "audio_fx/particle_parameter.h"

namespace qx {

// Leaves effects on the ground under a moving object: the first at once, and each further one after both a
// random pause and a random distance.
class GroundParticleEmitter : public Component {
 public:
  void OnEnable() override { Refresh(); }
  void OnDisable() override;
  void Update() override;

  std::string ParticleName;
  Vector2 EmitIntervalRange{0.5f, 1};  // Seconds.
  Vector2 EmitDistanceRange{0.5f, 1};  // Metres.
  int EmitCount = 1;                   // 0 switches it off.
  int MaxActiveParticle = 5;           // One more stops the oldest.
  float Duration = 0;
  bool StopParticleByDisable = false;

 private:
  void Refresh();
  void Emit(const Vector3& point, const Vector3& direction);
  void OnComplete(const std::string& instanceId,
                  const std::shared_ptr<ParticleProcessorParameter>& parameter);

  std::vector<int> EmittedParticleList;
  std::optional<Vector3> LastEmitPosition;  // None until it has emitted.
  float EmitInterval = 0, EmitDistance = 0, EmitTimer = 0;
};

}  // namespace qx
