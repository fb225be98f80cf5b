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

  // These keep the full path up to date; writing the fields does not.
  void SetDirectoryPath(ParticleType particleType);
  void SetDirectoryPath(std::string directoryPath);
  void FillByAttachObj(std::string particleName, float duration, Handle<SceneObject> attachObj,
                       const Vector3& dir, const Vector3& offset = kZero);
  void FillByWorldPosition(std::string particleName, const Vector3& worldPosition, const Vector3& dir,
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
};

}  // namespace qx
