#include "audio_fx/particle_player.h"

#include "audio_fx/particle_processor.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/assets/template.h"
#include "engine/base/ordered_map.h"
#include "engine/base/prefetch.h"
#include "resources/resource_loader.h"

namespace qx {
namespace {

using Parameter = ParticleProcessorParameter;
using Processor = std::shared_ptr<ParticleProcessor>;

// Processors lie all over the heap, and what their check reaches through handles lies apart again. Checking
// one that plays on takes a few dozen instructions, so the fetches go far ahead for their misses to be over
// when the check comes: a crowd leaves hundreds of prints playing.
constexpr size_t kFetchAhead = 32, kLinksAhead = 16, kEmitterAhead = 8;

struct Loading {
  std::shared_ptr<Parameter> parameter;
  bool stopped = false;
};

struct State {
  std::vector<Processor> PlayingParticles;
  // Oldest first. Few wait for each effect, and a vector keeps its room where a deque would take and free
  // blocks.
  TextMap<std::vector<Processor>> ParticleCached;
  std::vector<std::shared_ptr<Loading>> loading;
};

State& state = *new State;

Processor GetCachedProcessor(const std::string& path) {
  auto* idle = FindValue(state.ParticleCached, path);
  if (!idle || idle->empty()) return nullptr;
  const Processor oldest = std::move(idle->front());
  idle->erase(idle->begin());
  return oldest->ParticleObjValid() ? oldest : nullptr;
}

void CacheProcessor(const Processor& processor) {
  processor->SetActive(false);
  const std::string& path = processor->Parameter->ParticleFullPath;
  if (path.empty())
    return LogSubsystem::LogWarning("Cache Particle Processor Error,ParticleFullPath is IsNullOrEmpty");
  state.ParticleCached[path].push_back(processor);
  // The next play brings its own. Let go of this one, so that the parameters' pool has it back in the order
  // in which plays end.
  processor->Parameter.reset();
}

void ExecuteProcessor(const Processor& processor, std::shared_ptr<Parameter> parameter) {
  // Listed first, so that it is looked after even if its start handler fails or stops it.
  state.PlayingParticles.push_back(processor);
  processor->Play(std::move(parameter));
}

void ParticleOnloaded(const std::string& path, Handle<SceneObject> instance,
                      const std::shared_ptr<Loading>& load) {
  const bool is_wanted = std::erase(state.loading, load) > 0;
  if (!instance) return LogSubsystem::LogWarning("Play Particle Error,load particleObject error.{}", path);
  if (!is_wanted) return SceneObjectHelper::Destroy(instance);

  SceneObjectHelper::ObjRecyclable(instance, nullptr);
  const auto processor = std::make_shared<ParticleProcessor>(*instance);
  ExecuteProcessor(processor, load->parameter);
  // An owner that went while it loaded could never stop it.
  const Handle<SceneObject> owner = load->parameter->AttachObj;
  if (load->stopped || (owner.Life().IsBound() && !owner)) processor->Stop();
}

template <class Key>
void StopWhere(Key Parameter::*field, const Key& key) {
  for (const Processor& processor : state.PlayingParticles) {
    if ((*processor->Parameter).*field == key) processor->Stop();
  }
  for (const auto& load : state.loading) load->stopped |= (*load->parameter).*field == key;
}

}  // namespace

void ParticlePlayer::Play(std::shared_ptr<Parameter> parameter) {
  if (!parameter) return LogSubsystem::LogWarning("Play Particle Error,parameter is null");
  const std::string& path = parameter->ParticleFullPath;
  if (path.empty()) return LogSubsystem::LogError("播放特效失败,特效完整路径无效");
  if (const Processor processor = GetCachedProcessor(path))
    return ExecuteProcessor(processor, std::move(parameter));

  const auto load = state.loading.emplace_back(std::make_shared<Loading>(std::move(parameter)));
  ResourceLoader::LoadResource<Template>(path, [load](const std::string& loaded_path, const AnyRef& object) {
    Guarded([&] { ParticleOnloaded(loaded_path, object.As<SceneObject>(), load); });
  });
}

void ParticlePlayer::Stop(const std::string& particleName) {
  StopWhere(&Parameter::ParticleName, particleName);
}
void ParticlePlayer::StopByInstanceId(const std::string& instanceId) {
  StopWhere(&Parameter::InstanceId, instanceId);
}
void ParticlePlayer::StopByTag(const std::string& tag) { StopWhere(&Parameter::Tag, tag); }
void ParticlePlayer::StopByNum(int num) { StopWhere(&Parameter::ParticleNumber, num); }
void ParticlePlayer::StopByAttach(Handle<SceneObject> attachObj) {
  StopWhere(&Parameter::AttachObj, attachObj);
}

void ParticlePlayer::Update(float /*deltaTime*/) {
  std::vector<Processor>& playing = state.PlayingParticles;
  // A completion may play more, or clear them all.
  for (size_t i = playing.size(); i > 0; i = std::min(i - 1, playing.size())) {
    // The check reads only the first line of each, and what that leads to once it is there.
    if (i > kFetchAhead) Prefetch(playing[i - 1 - kFetchAhead].get());
    if (i > kLinksAhead) playing[i - 1 - kLinksAhead]->PrefetchLinks();
    if (i > kEmitterAhead) playing[i - 1 - kEmitterAhead]->PrefetchEmitter();
    ParticleProcessor& running = *playing[i - 1];
    running.Update();
    if (!running.CheckStop()) continue;
    const Processor processor = playing[i - 1];
    playing.erase(playing.begin() + static_cast<std::ptrdiff_t>(i - 1));
    Guarded([&] { processor->Complete(); });
    CacheProcessor(processor);
  }
}

void ParticlePlayer::Clear() {
  State old = std::exchange(state, {});
  for (const auto& [path, idle] : old.ParticleCached)
    old.PlayingParticles.insert(old.PlayingParticles.end(), idle.begin(), idle.end());
  for (const Processor& processor : old.PlayingParticles) {
    processor->ImmediatelyStop();
    processor->Destroy();
  }
}

}  // namespace qx
