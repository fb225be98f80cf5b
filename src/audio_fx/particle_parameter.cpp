#include "audio_fx/particle_parameter.h"

#include "audio_fx/particle_player.h"
#include "engine/base/crypto.h"

namespace qx {

using Parameter = ParticleProcessorParameter;

Parameter::ParticleProcessorParameter(ParticleType particleType)
    : InstanceId(NewGuid()), ParticleNumber(GetParticleNumber()) {
  SetDirectoryPath(particleType);
}

int Parameter::GetParticleNumber() {
  static int Counter = 0;
  return ++Counter;
}

void Parameter::SetDirectoryPath(ParticleType particleType) {
  SetDirectoryPath(particleType == ParticleType::UIParticle
                       ? ParticlePlayer::UI_PARTICLE_DEFAULT_DIRECTORY_PATH
                       : ParticlePlayer::PARTICLE_DEFAULT_DIRECTORY_PATH);
}

void Parameter::SetDirectoryPath(std::string directoryPath) {
  ParticleDirectoryPath = std::move(directoryPath);
  RefreshFullPath();
}

void Parameter::FillByAttachObj(std::string particleName, float duration, Handle<SceneObject> attachObj,
                                const Vector3& dir, const Vector3& offset) {
  ParticleName = std::move(particleName);
  AttachObj = attachObj;
  Dir = dir;
  Offset = offset;
  Duration = duration;
  UseWorldPosition = false;
  RefreshFullPath();
}

void Parameter::FillByWorldPosition(std::string particleName, const Vector3& worldPosition,
                                    const Vector3& dir, float duration) {
  ParticleName = std::move(particleName);
  WorldPosition = worldPosition;
  Dir = dir;
  Duration = duration;
  UseWorldPosition = true;
  RefreshFullPath();
}

void Parameter::RefreshFullPath() {
  if (!ParticleDirectoryPath.empty() && !ParticleName.empty())
    ParticleFullPath = ParticleDirectoryPath + ParticleName;
}

}  // namespace qx
