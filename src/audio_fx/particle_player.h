#pragma once

#include "audio_fx/particle_parameter.h"

namespace qx {

// Plays effects: templates with particle emitters and trails. A finished instance is kept for the next play
// of the same effect. A play that cannot be had is logged, and its handlers are never called.
class ParticlePlayer {
 public:
  static constexpr const char* PARTICLE_DEFAULT_DIRECTORY_PATH = "Particles/Particles_Common/";
  static constexpr const char* UI_PARTICLE_DEFAULT_DIRECTORY_PATH = "Particles/Particles_UI/";

  static void Play(std::shared_ptr<ParticleProcessorParameter> parameter);

  // Each stops every match, also those that are still loading. Particles that are out live on.
  static void Stop(const std::string& particleName);
  static void StopByInstanceId(const std::string& instanceId);
  static void StopByTag(const std::string& tag);
  static void StopByNum(int num);
  static void StopByAttach(Handle<SceneObject> attachObj);

  static void Update(float deltaTime);
  // Destroys every instance, without calling any handler.
  static void Clear();
};

}  // namespace qx
