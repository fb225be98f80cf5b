#pragma once

#include "engine/graphics/renderer.h"
#include "engine/math/curve.h"

namespace qx {

// Sends out small quads that face the camera, along its object's forward axis. Each range gives the lowest
// and the highest of a value that every particle draws at random. Without a material they are soft dots.
class ParticleEmitter : public Renderer {
  struct Particle {
    Vector3 position, velocity;
    float age, lifetime, size;
  };

  // Gives the particles' vector its first room inside the emitter. Many emitters hold one particle for
  // seconds, such as a footprint, and a block of its own would be one more cache line to read in every frame.
  // The vector asks for room for one only while it has none, and never gives up what it has grown to.
  struct FirstInside {
    using value_type = Particle;
    template <class>
    struct rebind {
      using other = FirstInside;  // The vector asks for its own kind alone.
    };
    Particle* allocate(size_t count) {
      return count == 1 ? room : std::allocator<Particle>().allocate(count);
    }
    void deallocate(Particle* particles, size_t count) {
      if (particles != room) std::allocator<Particle>().deallocate(particles, count);
    }
    bool operator==(const FirstInside& other) const { return room == other.room; }

    Particle* room;
  };

  // What each frame reads comes first, next to the end of the base, which culling reads: the flags, the
  // particles and their box, and the settings that moving them reads. The flags fill the end of the base's
  // last line, so that an idle emitter's frame mostly reads that line alone.
  bool emitting_ = false, burst_due_ = false;
  // How the box was last gathered: whether there were particles, and in which space they moved. Every change
  // to the particles gathers it again before it returns, so between calls it is Nothing exactly when there
  // are none, and telling that reads this line alone and not the list's, which starts in the next.
  enum class Gathered : uint8_t { Nothing, Locally, InWorld } gathered_ = Gathered::Nothing;

 public:
  bool world_space = true;  // Otherwise the particles move with the object.

 private:
  std::vector<Particle, FirstInside> particles_{FirstInside{reinterpret_cast<Particle*>(room_)}};
  Bounds reach_;  // Around the particles, in the space that they move in.
  alignas(Particle) std::byte room_[sizeof(Particle)];

 public:
  float time_scale = 1;
  float drag = 0;        // The share of their speed that they lose in a second.
  Vector3 acceleration;  // In the world.
  Curve size_over_life;  // A factor; 1 without keys.

 private:
  float time_ = 0, owed_ = 0;

 public:
  ParticleEmitter() : Renderer(BoundsWatch::Marked) { shadows = ShadowCasting::Off; }

  // From the start, unless it is emitting already.
  void Play();
  // The particles that are out live on.
  void Stop() { emitting_ = false; }
  void Clear() {
    particles_.clear();
    Gather();
  }
  void Emit(int count);
  bool IsEmitting() const { return emitting_; }
  bool IsAlive() const { return emitting_ || HasParticles(); }
  // Starts fetching what IsAlive reads, for a loop that asks it a few steps on.
  void PrefetchLiveness() const { Prefetch(&emitting_); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  Bounds WorldBounds() const override;
  void EmitDraws(const View& view, FunctionRef<void(const Draw&)> emit) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnFieldsChanged() override { MarkBoundsChanged(); }

  bool play_on_enable = true, loop = true;
  bool flat = false;   // They lie level, like marks on the ground, with the object's heading and scale.
  float duration = 1;  // Seconds of one round.
  float rate = 10;     // Particles a second.
  int burst = 0;       // Particles at the start of each round.
  int max_particles = 256;
  float radius = 0;   // Of the sphere in which they start.
  float spread = 25;  // Degrees off the axis; 180 is all around.
  Vector2 lifetime{1, 1}, speed{1, 1}, size{0.2f, 0.2f};
  Color color = kWhite;
  Gradient color_over_life;

 private:
  bool HasParticles() const { return gathered_ != Gathered::Nothing; }
  // Where what a late update reads past the base begins, and its length, which is the same for every
  // emitter: the flags, the particles, the first of them and their box, and the settings that moving them
  // reads.
  const void* LateLines() const { return &emitting_; }
  size_t LateBytes() const {
    return static_cast<size_t>(reinterpret_cast<const char*>(&size_over_life + 1) -
                               reinterpret_cast<const char*>(&emitting_));
  }
  void Move(float elapsed);
  void RunClock(float elapsed);
  void MakeRoomToDraw();
  float SizeOf(const Particle& particle) const;
  Vector3 WorldPositionOf(const Particle& particle) const;
  // How flat particles lie for the object's present turn.
  const Quaternion& FlatFacing();
  // Takes the box around the particles anew, which culling then finds ready. Culling measures it again only
  // when the box, or the space that it is in, changed, or the object moved.
  void Gather();

  Mesh mesh_;
  // FlatFacing's last answer, and the turn that it was worked out for.
  Quaternion flat_facing_, flat_facing_of_;
  bool flat_facing_is_made_ = false;
};

}  // namespace qx
