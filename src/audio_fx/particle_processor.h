#pragma once

#include "audio_fx/particle_parameter.h"

namespace qx {

class ParticleEmitter;
class Trail;

// One loaded instance of an effect, which is played again and again. What each frame's check reads fills
// its first cache line.
class alignas(64) ParticleProcessor {
 public:
  explicit ParticleProcessor(SceneObject& instance);

  void Play(std::shared_ptr<ParticleProcessorParameter> parameter);
  // Stop lets the particles that are out live on. Neither touches trails.
  void Stop();
  void ImmediatelyStop();
  void Update();
  // Whether it is over. An effect with an enabled trail never is, until something disables that.
  bool CheckStop() const;
  // Starts fetching the lifelines that the check asks, and its object's first line, once the processor itself
  // has had time to arrive.
  void PrefetchLinks() const;
  // Once those have arrived: what the check reads of the emitter that lived at the last check.
  void PrefetchEmitter() const;
  void Complete() const;
  void SetActive(bool active);
  void Destroy();

  bool ParticleObjValid() const { return static_cast<bool>(ParticleObj); }
  bool Valid() const { return ParticleObj && Parameter && has_parts_; }

 private:
  void Place();

  bool TimerWorking = false;
  bool has_parts_;  // Any emitter or trail. The lists never change.
  // The emitter that was found alive last, held here so that the check need not read the list.
  mutable Handle<ParticleEmitter> alive_hint_;
  Handle<SceneObject> ParticleObj;

 public:
  std::shared_ptr<ParticleProcessorParameter> Parameter;  // Of this play; none while it waits in the pool.

 private:
  double StartTime = 0;
  std::vector<Handle<ParticleEmitter>> ParticleSystemList;
  std::vector<Handle<Trail>> TrailRendererList;
  std::vector<bool> ParticleDefaultLoopStateList;
};

}  // namespace qx
