#include "audio_fx/particle_parameter.h"

#include "audio_fx/particle_player.h"
#include "engine/base/crypto.h"
#include "engine/math/random.h"

namespace qx {
namespace {

using Parameter = ParticleProcessorParameter;

// A random version 4 GUID in the form of NewGuid's, written over `text`, whose room it reuses. The ids need
// only be unique, so a generator seeded once from the system serves.
void WriteGuid(std::string& text) {
  static Random random = [] {
    uint64_t seed = 0;
    for (const uint8_t byte : SecureRandomBytes(sizeof seed)) seed = seed << 8 | byte;
    return Random(seed);
  }();
  std::array<uint8_t, 16> bytes;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const uint32_t word = random.Next();
    for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<uint8_t>(word >> 8 * j);
  }
  bytes[6] = (bytes[6] & 0x0F) | 0x40;
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  constexpr std::string_view kDigits = "0123456789abcdef";
  text.clear();
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
}

}  // namespace

Parameter::ParticleProcessorParameter(ParticleType particleType)
    : InstanceId(NewGuid()), ParticleNumber(GetParticleNumber()) {
  SetDirectoryPath(particleType);
}

std::shared_ptr<Parameter> Parameter::Take(ParticleType particleType) {
  static auto& made = *new std::vector<std::shared_ptr<Parameter>>;
  // Effects mostly end in the order they began, so the search goes on from where the last one ended: from the
  // start each time, it would pass over all those still playing, and a crowd's footprints would take time
  // that grows with the square of the crowd.
  static size_t next = 0;
  for (size_t passed = 0; passed < made.size(); ++passed, ++next) {
    if (next >= made.size()) next = 0;
    const std::shared_ptr<Parameter>& parameter = made[next];
    if (parameter.use_count() > 1) continue;
    ++next;
    parameter->Renew(particleType);
    return parameter;
  }
  return made.emplace_back(std::make_shared<Parameter>(particleType));
}

void Parameter::Renew(ParticleType particleType) {
  WriteGuid(InstanceId);
  ParticleNumber = GetParticleNumber();
  ParticleName.clear();
  ParticleFullPath.clear();
  AttachObj = {};
  Offset = WorldPosition = Dir = kZero;
  UseWorldPosition = false;
  Duration = 0;
  Tag.clear();
  TagInt = 0;
  OnStartEventHandler = {};
  OnCompleteEventHandler = {};
  SetDirectoryPath(particleType);
}

int Parameter::GetParticleNumber() {
  static int Counter = 0;
  return ++Counter;
}

void Parameter::SetDirectoryPath(ParticleType particleType) {
  ParticleDirectoryPath = particleType == ParticleType::UIParticle
                              ? ParticlePlayer::UI_PARTICLE_DEFAULT_DIRECTORY_PATH
                              : ParticlePlayer::PARTICLE_DEFAULT_DIRECTORY_PATH;
  RefreshFullPath();
}

void Parameter::SetDirectoryPath(std::string directoryPath) {
  ParticleDirectoryPath = std::move(directoryPath);
  RefreshFullPath();
}

void Parameter::FillByAttachObj(const std::string& particleName, float duration,
                                Handle<SceneObject> attachObj, const Vector3& dir, const Vector3& offset) {
  ParticleName = particleName;
  AttachObj = attachObj;
  Dir = dir;
  Offset = offset;
  Duration = duration;
  UseWorldPosition = false;
  RefreshFullPath();
}

void Parameter::FillByWorldPosition(const std::string& particleName, const Vector3& worldPosition,
                                    const Vector3& dir, float duration) {
  ParticleName = particleName;
  WorldPosition = worldPosition;
  Dir = dir;
  Duration = duration;
  UseWorldPosition = true;
  RefreshFullPath();
}

void Parameter::RefreshFullPath() {
  if (!ParticleDirectoryPath.empty() && !ParticleName.empty())
    ParticleFullPath.assign(ParticleDirectoryPath).append(ParticleName);
}

}  // namespace qx
