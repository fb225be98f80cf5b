#include "engine/graphics/particle_emitter.h"

#include <cstring>

#include "engine/base/prefetch.h"
#include "engine/base/time.h"
#include "engine/graphics/view.h"
#include "engine/math/random.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr int kParticleLimit = 16384;

// Not the shared one, so that effects do not disturb the game's numbers.
Random dice(0x9E3779B9);

// The texture coordinates of a quad's corners, in the order in which it is drawn.
constexpr std::array kCorners{Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};

float Roll(const Vector2& range) { return dice.Range(range.x, range.y); }

Vector3 DirectionWithin(float degrees) {
  const float ahead = dice.Range(std::cos(degrees * kDegreesToRadians), 1.0f),
              around = dice.Range(0.0f, 2 * kPi);
  return {Vector2(std::cos(around), std::sin(around)) * std::sqrt(std::max(1 - ahead * ahead, 0.0f)), ahead};
}

// Where the emitters' late lines begin, in the order in which the last frame's late pass reached them, and
// this frame's so far. The pass reaches them in much the same order in each frame, so the one that stands
// some places after an emitter in the last frame's is most likely the one that comes as many steps on, and
// fetching what its late update reads hides its misses. The lists serve fetching alone, which reads nothing:
// one that names an emitter that has gone since costs a useless fetch. Their room is taken once, so that no
// frame allocates.
struct LateOrder {
  static constexpr size_t kMost = 8192, kAhead = 8;

  LateOrder() {
    last.reserve(kMost);
    now.reserve(kMost);
  }
  const void* Enter(const void* emitter) {
    if (frame != Time::FrameCount()) {
      std::swap(last, now);
      now.clear();
      frame = Time::FrameCount();
    }
    const size_t at = now.size();
    if (at == kMost) return nullptr;
    now.push_back(emitter);
    return at + kAhead < last.size() ? last[at + kAhead] : nullptr;
  }

  std::vector<const void*> last, now;
  int frame = -1;
};

Material& MakeDotMaterial() {
  auto& material = *new Material(Shader::BuiltIn("particle"));
  material.SetKeyword("_SOFT_DOT", true);
  return material;
}

}  // namespace

QX_TYPE(ParticleEmitter, Renderer) {
  using Self = ParticleEmitter;
  type.Field("playOnEnable", &Self::play_on_enable)
      .Field("loop", &Self::loop)
      .Field("worldSpace", &Self::world_space)
      .Field("flat", &Self::flat);
  type.Field("duration", &Self::duration).Field("timeScale", &Self::time_scale).Field("rate", &Self::rate);
  type.Field("burst", &Self::burst).Field("maxParticles", &Self::max_particles);
  type.Field("radius", &Self::radius).Field("spread", &Self::spread);
  type.Field("lifetime", &Self::lifetime).Field("speed", &Self::speed).Field("size", &Self::size);
  type.Field("acceleration", &Self::acceleration).Field("drag", &Self::drag).Field("color", &Self::color);
  type.Field("colorOverLife", &Self::color_over_life).Field("sizeOverLife", &Self::size_over_life);
}

void ParticleEmitter::Play() {
  if (std::exchange(emitting_, true)) return;
  time_ = owed_ = 0;
  burst_due_ = true;
  MakeRoomToDraw();
}

// Effects are taken again from pools, often one that first played out of view and was never drawn. Room for
// what a round can have out at once, made as it starts, lets its draws ask for none.
void ParticleEmitter::MakeRoomToDraw() {
  const float rounds = std::ceil(std::max(lifetime.y, 0.0f) / std::max(duration, 1e-3f));
  const float at_once = static_cast<float>(burst) * (loop ? rounds : 1) + rate * std::max(lifetime.y, 0.0f);
  const int limit = std::max(0, std::min(max_particles, kParticleLimit));
  const auto quads = static_cast<size_t>(std::min(std::ceil(at_once), static_cast<float>(limit)));
  mesh_.positions.reserve(4 * quads);
  mesh_.uvs.reserve(4 * quads);
  mesh_.colors.reserve(4 * quads);
  mesh_.indices.reserve(6 * quads);
}

void ParticleEmitter::Emit(int count) {
  for (; count > 0 && ParticleCount() < std::min(max_particles, kParticleLimit); --count) {
    const Vector3 position = dice.InsideUnitSphere() * radius,
                  velocity = DirectionWithin(spread) * Roll(speed);
    particles_.push_back({world_space ? Object().TransformPoint(position) : position,
                          world_space ? Object().TransformDirection(velocity) : velocity, 0, Roll(lifetime),
                          Roll(size)});
  }
  Gather();
}

void ParticleEmitter::OnEnable() {
  Renderer::OnEnable();
  if (play_on_enable) Play();
}

void ParticleEmitter::OnDisable() {
  Renderer::OnDisable();
  Stop();
  Clear();
}

void ParticleEmitter::LateUpdate() {
  static LateOrder& order = *new LateOrder;
  // The order keeps where each emitter's lines begin, and their length is this one's: one that has gone since
  // is fetched, and never called or read.
  if (const void* ahead = order.Enter(LateLines())) Prefetch(ahead, LateBytes());
  // Nothing to move and nothing to send out. Gathering would find the box gathered as empty already, since
  // the particles were last changed, and leave it and the bounds watch as they are.
  if (!emitting_ && !HasParticles()) return;
  const float elapsed = Time::Delta() * time_scale;
  Move(elapsed);
  if (emitting_) RunClock(elapsed);
  Gather();
}

void ParticleEmitter::Move(float elapsed) {
  if (particles_.empty()) return;
  const Vector3 push =
      (world_space ? acceleration : Object().InverseTransformDirection(acceleration)) * elapsed;
  for (Particle& particle : particles_) {
    particle.velocity = particle.velocity * Clamp01(1 - drag * elapsed) + push;
    particle.position += particle.velocity * elapsed;
    particle.age += elapsed;
  }
  std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleEmitter::RunClock(float elapsed) {
  if (std::exchange(burst_due_, false)) Emit(burst);
  owed_ += rate * elapsed;
  Emit(FloorToInt(owed_));
  owed_ -= std::floor(owed_);
  if ((time_ += elapsed) < duration) return;
  time_ = 0;
  emitting_ = burst_due_ = loop;
}

float ParticleEmitter::SizeOf(const Particle& particle) const {
  return particle.size *
         (size_over_life.keys.empty() ? 1 : size_over_life.Evaluate(particle.age / particle.lifetime));
}

Vector3 ParticleEmitter::WorldPositionOf(const Particle& particle) const {
  return world_space ? particle.position : Object().TransformPoint(particle.position);
}

void ParticleEmitter::Gather() {
  if (particles_.empty()) {
    if (std::exchange(gathered_, Gathered::Nothing) != Gathered::Nothing) MarkBoundsChanged();
    return;
  }
  Bounds reach{particles_[0].position, kZero};
  for (const Particle& particle : particles_)
    reach.Encapsulate(Bounds{particle.position, Vector3(SizeOf(particle))});
  const Gathered gathered = world_space ? Gathered::InWorld : Gathered::Locally;
  // Every bit counts, so that culling sees exactly what WorldBounds would give. Particles that stand still,
  // such as a footprint, leave their box as it was.
  if (std::exchange(gathered_, gathered) != gathered || std::memcmp(&reach, &reach_, sizeof reach) != 0)
    MarkBoundsChanged();
  reach_ = reach;
}

Bounds ParticleEmitter::WorldBounds() const {
  if (particles_.empty()) return {Object().Position(), kZero};
  return world_space ? reach_ : reach_.Transformed(Object().LocalToWorld());
}

// A function of the object's world turn alone, which is worked out again only when that turn differs in any
// bit: a footprint lies still for seconds and is drawn in each of a frame's views, and its heading takes
// several trigonometric calls to find.
const Quaternion& ParticleEmitter::FlatFacing() {
  const Quaternion rotation = Object().Rotation();
  if (!flat_facing_is_made_ || std::memcmp(&rotation, &flat_facing_of_, sizeof rotation) != 0) {
    flat_facing_ = Euler(90, qx::EulerAngles(rotation).y, 0);
    flat_facing_of_ = rotation;
    flat_facing_is_made_ = true;
  }
  return flat_facing_;
}

void ParticleEmitter::EmitDraws(const View& view, FunctionRef<void(const Draw&)> emit) {
  static const Material& dots = MakeDotMaterial();
  if (particles_.empty()) return;
  // The settings that only drawing reads, the mesh and the facing's memo lie in lines of their own, and the
  // keys of the curves and the mesh's lists on the heap, which in a crowded frame the cache has long let go
  // of: ask for all of the emitter's lines past those that the draw list's walk fetched, then for the keys
  // once the settings are there, so that the misses overlap with each other and with the object's.
  Prefetch(&size_over_life, static_cast<size_t>(reinterpret_cast<const char*>(this + 1) -
                                                reinterpret_cast<const char*>(&size_over_life)));
  const Quaternion facing = flat ? FlatFacing() : view.rotation;
  const Vector2 stretch = flat ? XZ(Object().LossyScale()) : Vector2(1);
  const auto fetch = [](const auto& keys) {
    if (!keys.empty()) Prefetch(keys.data(), keys.size() * sizeof(keys[0]));
  };
  fetch(color_over_life.color_keys), fetch(color_over_life.alpha_keys), fetch(size_over_life.keys);
  // The quads are written over last draw's in place. Their corners' texture coordinates and their indices
  // depend on their count alone, and are written only for quads that are new.
  const size_t quads = particles_.size(), had = mesh_.uvs.size() / 4;
  if (quads != had) {
    mesh_.positions.resize(4 * quads);
    mesh_.colors.resize(4 * quads);
    mesh_.uvs.resize(4 * quads);
    mesh_.indices.resize(6 * quads);
    for (size_t quad = had; quad < quads; ++quad) {
      const auto first = static_cast<uint32_t>(4 * quad);
      std::ranges::copy(kCorners, mesh_.uvs.begin() + static_cast<std::ptrdiff_t>(first));
      std::ranges::copy(
          std::initializer_list<uint32_t>{first, first + 1, first + 2, first, first + 2, first + 3},
          mesh_.indices.begin() + static_cast<std::ptrdiff_t>(6 * quad));
    }
  }
  Vector3* corner = mesh_.positions.data();
  Color32* tint = mesh_.colors.data();
  for (const Particle& particle : particles_) {
    const Vector3 center = WorldPositionOf(particle);
    const float width = SizeOf(particle);
    for (const Vector2& uv : kCorners)
      *corner++ = center + facing * Vector3((uv - 0.5f) * stretch * width, 0);
    tint = std::fill_n(tint, 4,
                       Color32::From(color * color_over_life.Evaluate(particle.age / particle.lifetime)));
  }
  mesh_.Apply();
  const Ref<Material> material = SharedMaterial();
  const Matrix4 identity(1);
  emit({&mesh_, 0, material ? material.Get() : &dots, &properties, {&identity, 1}, receive_shadows});
}

}  // namespace qx
