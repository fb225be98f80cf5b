#pragma once

#include "engine/base/callback.h"
#include "engine/scene/scene_object.h"

namespace qx {

enum class ParticleType { NormalParticle = 1, UIParticle };

// One play of an effect: which, where, for how long, and whom to tell.
struct ParticleProcessorParameter {
  using ParticleEventHandler = Callback<void(const std::string& instanceId,
                                             const std::shared_ptr<ParticleProcessorParameter>& parameter)>;

  explicit ParticleProcessorParameter(ParticleType particleType = ParticleType::NormalParticle);
  static int GetParticleNumber();
  // A parameter for a new play, as the constructor makes it. It is one that nobody holds any longer, if there
  // is one, so that its texts keep their room and a play that the host starts allocates nothing once warm.
  static std::shared_ptr<ParticleProcessorParameter> Take(
      ParticleType particleType = ParticleType::NormalParticle);

  // These keep the full path up to date; writing the fields does not.
  void SetDirectoryPath(ParticleType particleType);
  void SetDirectoryPath(std::string directoryPath);
  void FillByAttachObj(const std::string& particleName, float duration, Handle<SceneObject> attachObj,
                       const Vector3& dir, const Vector3& offset = kZero);
  void FillByWorldPosition(const std::string& particleName, const Vector3& worldPosition, const Vector3& dir,
                           float duration);
  void RefreshFullPath();

  std::string InstanceId;
  int ParticleNumber;
  std::string ParticleName, ParticleDirectoryPath, ParticleFullPath;
  Handle<SceneObject> AttachObj;
  Vector3 Offset, WorldPosition;
  bool UseWorldPosition = false;
  Vector3 Dir;         // In the world; zero leaves it unrotated.
  float Duration = 0;  // Real seconds after which it stops emitting; 0 or less is never.
  std::string Tag;
  int TagInt = 0;
  ParticleEventHandler OnStartEventHandler, OnCompleteEventHandler;

 private:
  void Renew(ParticleType particleType);
};

}  // namespace qx
