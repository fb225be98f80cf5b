#pragma once

#include <optional>
#include <span>
#include <type_traits>

#include "engine/physics/collider.h"

namespace qx {
namespace physics {
struct Box;
}  // namespace physics

// Bit n selects layer n.
using LayerMask = int32_t;
constexpr LayerMask kAllLayers = -1;

// A layer's number, or the enumerator that names it.
template <class T>
concept LayerNumber = std::is_integral_v<T> || std::is_enum_v<T>;

template <LayerNumber... Layers>
constexpr LayerMask MaskOf(Layers... layers) {
  return static_cast<LayerMask>(((1u << (static_cast<int>(layers) & 31)) | ...));
}

// Every layer of a list, such as the game's tables give; none for an empty one.
constexpr LayerMask MaskOf(std::span<const int> layers) {
  LayerMask mask = 0;
  for (const int layer : layers) mask |= MaskOf(layer);
  return mask;
}

// Whether a query finds trigger colliders. UseGlobalSetting follows Physics::queries_hit_triggers.
enum class Triggers { Hit, Ignore, UseGlobalSetting };

struct RaycastHit {
  Handle<Collider> collider;
  Vector3 point, normal;
  float distance = 0;
  // In the order of a concave mesh collider's mesh; negative for every other collider.
  int triangle_index = -1;
};

// The shortest move that takes one shape out of another.
struct Penetration {
  Vector3 direction;
  float distance = 0;
};

// Questions about the running colliders, for the main thread. Directions need not be of unit length, and
// distances may be infinite. A query that is not finite, or has no direction, finds nothing. Those that take
// a buffer fill it nearest first, one entry a collider, give the count, and allocate nothing.
class Physics {
 public:
  // Rays ignore back faces, and a collider that they start in.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float distance = kInfinity,
                                           LayerMask layers = kAllLayers, Triggers triggers = Triggers::Hit);
  static std::optional<RaycastHit> Linecast(const Vector3& from, const Vector3& to,
                                            LayerMask layers = kAllLayers, Triggers triggers = Triggers::Hit);
  static int RaycastAll(const Ray& ray, std::span<RaycastHit> hits, float distance = kInfinity,
                        LayerMask layers = kAllLayers, Triggers triggers = Triggers::Hit);

  // It ignores the colliders that the sphere starts in.
  static std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float distance = kInfinity,
                                              LayerMask layers = kAllLayers,
                                              Triggers triggers = Triggers::Hit);
  // These report a collider that the shape starts in with distance 0, the point (0, 0, 0) and a normal
  // against the direction.
  static int SphereCastAll(const Ray& ray, float radius, std::span<RaycastHit> hits,
                           float distance = kInfinity, LayerMask layers = kAllLayers,
                           Triggers triggers = Triggers::Hit);
  static int BoxCastAll(const Ray& ray, const Vector3& half_size, const Quaternion& rotation,
                        std::span<RaycastHit> hits, float distance = kInfinity, LayerMask layers = kAllLayers,
                        Triggers triggers = Triggers::Hit);

  static int OverlapSphere(const Vector3& center, float radius, std::span<Handle<Collider>> found,
                           LayerMask layers = kAllLayers, Triggers triggers = Triggers::Hit);
  static int OverlapBox(const Vector3& center, const Vector3& half_size, const Quaternion& rotation,
                        std::span<Handle<Collider>> found, LayerMask layers = kAllLayers,
                        Triggers triggers = Triggers::Hit);
  static int OverlapCapsule(const Capsule& capsule, std::span<Handle<Collider>> found,
                            LayerMask layers = kAllLayers, Triggers triggers = Triggers::Hit);

  // How the capsule must move to leave the collider, which is taken at its object's present pose. None if
  // they do not overlap.
  static std::optional<Penetration> ComputePenetration(const Capsule& capsule, const Collider& collider);

  // Lets queries see where objects have been moved to. Every fixed step does so too.
  static void SyncTransforms();

  // While one lives, the queries that ignore triggers, stay inside `region` and ask for no layers beyond
  // `layers` look only among the solid colliders that met the region when it began, instead of searching the
  // world each time: for a burst of queries around one place. A collider that changes meanwhile ends it
  // early. Only one is open at a time; one opened within another does nothing.
  class Neighbourhood {
   public:
    // A caller that opens one over and over keeps a trail for it, and fetches its nodes a little before.
    Neighbourhood(const Bounds& region, LayerMask layers, physics::Trail* trail = nullptr);
    Neighbourhood(const physics::Box& region, LayerMask layers, physics::Trail* trail = nullptr);
    static void Prefetch(const physics::Trail& trail);
    ~Neighbourhood();
    Neighbourhood(const Neighbourhood&) = delete;
    Neighbourhood& operator=(const Neighbourhood&) = delete;

   private:
    bool opened_;
  };

  // Which layers stop each other's controllers and bodies, and set off each other's triggers. Queries go by
  // their own mask alone. At first all do, except that kWaterLayer stops nothing.
  static constexpr int kWaterLayer = 4;
  static void SetLayersCollide(int a, int b, bool collide);
  static LayerMask LayersCollidingWith(int layer);

  // What the queries that ask for Triggers::UseGlobalSetting do about trigger colliders.
  static inline bool queries_hit_triggers = true;

  // For rigid bodies, in metres a second squared.
  static inline Vector3 gravity{0, -9.81f, 0};
};

}  // namespace qx
