#include "engine/physics/physics.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/bullet/collider_tree.h"

namespace qx {
namespace {

using namespace physics;

// Each push frees the capsule of one triangle, and a corner has three sides.
constexpr int kMostPenetrationPushes = 4;

std::array<LayerMask, 32> ignored_layers{};

Triggers Resolved(Triggers triggers) {
  if (triggers != Triggers::UseGlobalSetting) return triggers;
  return Physics::queries_hit_triggers ? Triggers::Hit : Triggers::Ignore;
}

// Keeps the nearest of the items offered, in order, in the caller's buffer.
template <class Item, class DistanceOf>
void InsertByDistance(std::span<Item> buffer, int& count, const Item& item, DistanceOf distance_of) {
  const auto end = buffer.begin() + count;
  const auto place = std::ranges::upper_bound(buffer.begin(), end, distance_of(item), {}, distance_of);
  if (place == buffer.end()) return;
  if (end != buffer.end()) ++count;
  std::move_backward(place, buffer.begin() + count - 1, buffer.begin() + count);
  *place = item;
}

// Runs `test` on each collider along the ray, with the distance up to which it can matter. A template, so
// that the nine rays a unit's ground sampler casts each frame call the test directly.
template <class Test>
int CollectHits(const Ray& ray, const Box& moving, float distance, const Filter& filter,
                std::span<RaycastHit> hits, const Test& test) {
  if (hits.empty() || !moving.IsFinite() || !(SqrLength(ray.direction) > 0 && distance >= 0)) return 0;
  int count = 0;
  double length = distance;
  ColliderTree::Instance().ForEachAlong(
      moving, ToBullet(ray.direction), length, filter, [&](Proxy& proxy, double reach) {
        const std::optional<Contact> contact = test(proxy.Target(), reach);
        if (!contact) return;
        // Where InsertByDistance would put it, after those no farther. The hit is written there number by
        // number: one made aside and copied would be read back before all of it had been stored.
        const float at = static_cast<float>(contact->travel);
        const auto end = hits.begin() + count;
        const auto place = std::ranges::upper_bound(hits.begin(), end, at, {}, &RaycastHit::distance);
        if (place == hits.end()) return;
        if (end != hits.end()) ++count;
        std::move_backward(place, hits.begin() + count - 1, hits.begin() + count);
        place->collider = proxy.collider;
        place->point = FromBullet(contact->point);
        place->normal = FromBullet(contact->normal);
        place->distance = at;
        place->triangle_index = contact->triangle;
        if (count == std::ssize(hits)) length = hits.back().distance;
      });
  return count;
}

enum class StartingInside { Ignore, Report };

int CastShape(const Probe& probe, const Ray& ray, float distance, const Filter& filter, StartingInside inside,
              std::span<RaycastHit> hits) {
  const btVector3 direction = ToBullet(ray.direction);
  return CollectHits(
      ray, probe.Bounds(), distance, filter, hits,
      [&](const Placed& target, double reach) -> std::optional<Contact> {
        const std::optional<Contact> overlap = DeepestContact(probe, target);
        if (!overlap) return Cast(probe, direction, reach, target);
        if (inside == StartingInside::Ignore) return std::nullopt;
        return Contact{.point = {0, 0, 0}, .normal = -direction, .triangle = overlap->triangle};
      });
}

int Overlap(const Probe& probe, const Filter& filter, std::span<Handle<Collider>> found) {
  const Box region = probe.Bounds();
  if (!region.IsFinite()) return 0;
  const auto distance_of = [&center = probe.pose.getOrigin()](const Handle<Collider>& collider) {
    btVector3 nearest = center;
    nearest.setMax(collider->GetProxy().bounds.min);
    nearest.setMin(collider->GetProxy().bounds.max);
    return nearest.distance2(center);
  };
  int count = 0;
  ColliderTree::Instance().ForEachIn(region, filter, [&](Proxy& proxy) {
    if (DeepestContact(probe, proxy.Target())) InsertByDistance(found, count, {proxy.collider}, distance_of);
  });
  return count;
}

struct BoxShape : btBoxShape {
  explicit BoxShape(const Vector3& half_size)
      : btBoxShape(ToBullet(glm::max(glm::abs(half_size), static_cast<float>(kRounding)))) {
    setMargin(kRounding);
  }
};

}  // namespace

Physics::Neighbourhood::Neighbourhood(const Bounds& region, LayerMask layers, Trail* trail)
    : Neighbourhood(Box{ToBullet(region.Min()), ToBullet(region.Max())}, layers, trail) {}

Physics::Neighbourhood::Neighbourhood(const Box& region, LayerMask layers, Trail* trail)
    : opened_(ColliderTree::Instance().OpenNeighbourhood(region, layers, trail)) {}

void Physics::Neighbourhood::Prefetch(const Trail& trail) { ColliderTree::Instance().PrefetchTrail(trail); }

Physics::Neighbourhood::~Neighbourhood() {
  if (opened_) ColliderTree::Instance().CloseNeighbourhood();
}

namespace {

// What RaycastAll gives with room for one, without making a hit of every contact on the way. Inlined into
// both callers, so that a line's ray is passed on in registers rather than through memory.
[[gnu::always_inline]] inline std::optional<RaycastHit> Nearest(const Vector3& ray_origin,
                                                                const Vector3& ray_direction, float distance,
                                                                LayerMask layers, Triggers triggers) {
  // In pairs, since the box made of the origin copies it whole and the casts read the direction so.
  const btVector3 origin = InPairs(ray_origin.x, ray_origin.y, ray_origin.z),
                  direction = InPairs(ray_direction.x, ray_direction.y, ray_direction.z);
  if (!Box{origin, origin}.IsFinite() || !(SqrLength(ray_direction) > 0 && distance >= 0))
    return std::nullopt;
  // Each collider's contact is made in the slot that the nearest so far does not hold, and the two trade
  // places when it is nearer: a contact copied as soon as it has been made would be read back before all of
  // it had been stored, and wait for it. The slots are left unset until a contact is made in them.
  union Slot {
    Slot() {}
    std::optional<Contact> contact;
  } slots[2];
  static_assert(std::is_trivially_destructible_v<std::optional<Contact>>,
                "a slot's contact is never destroyed");
  int nearest = -1;  // Of the slots; none until one is hit.
  Proxy* nearest_proxy = nullptr;
  float nearest_distance = 0;
  double length = distance;
  ColliderTree::Instance().ForEachAlong(
      {origin, origin}, direction, length, {layers, Resolved(triggers)}, [&](Proxy& proxy, double reach) {
        const int slot = nearest == 0 ? 1 : 0;
        std::optional<Contact>& contact = *::new (&slots[slot].contact) std::optional<Contact>(
            CastRay(origin, direction, reach, proxy.Target()));
        // A later one takes the place only if it is nearer at the precision of the hit's distance.
        if (!contact || (nearest_proxy && !(static_cast<float>(contact->travel) < nearest_distance))) return;
        nearest = slot;
        nearest_proxy = &proxy;
        nearest_distance = static_cast<float>(contact->travel);
        length = nearest_distance;
      });
  if (!nearest_proxy) return std::nullopt;
  const Contact& hit = *slots[nearest].contact;
  return std::optional<RaycastHit>(std::in_place, nearest_proxy->collider, FromBullet(hit.point),
                                   FromBullet(hit.normal), nearest_distance, hit.triangle);
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float distance, LayerMask layers,
                                           Triggers triggers) {
  return Nearest(ray.origin, ray.direction, distance, layers, triggers);
}

std::optional<RaycastHit> Physics::Linecast(const Vector3& from, const Vector3& to, LayerMask layers,
                                            Triggers triggers) {
  // The ray's direction and the distance, from one length.
  const Vector3 path = to - from;
  const float distance = Length(path);
  return Nearest(from, distance > kTinyLength ? path / distance : Vector3(0), distance, layers, triggers);
}

int Physics::RaycastAll(const Ray& ray, std::span<RaycastHit> hits, float distance, LayerMask layers,
                        Triggers triggers) {
  const btVector3 origin = ToBullet(ray.origin), direction = ToBullet(ray.direction);
  return CollectHits(
      ray, {origin, origin}, distance, {layers, Resolved(triggers)}, hits,
      [&](const Placed& target, double reach) { return CastRay(origin, direction, reach, target); });
}

std::optional<RaycastHit> Physics::SphereCast(const Ray& ray, float radius, float distance, LayerMask layers,
                                              Triggers triggers) {
  const btSphereShape sphere(std::abs(radius));
  RaycastHit hit;
  if (!CastShape({&sphere, ToBullet(ray.origin, kIdentity)}, ray, distance, {layers, Resolved(triggers)},
                 StartingInside::Ignore, {&hit, 1}))
    return std::nullopt;
  return hit;
}

int Physics::SphereCastAll(const Ray& ray, float radius, std::span<RaycastHit> hits, float distance,
                           LayerMask layers, Triggers triggers) {
  const btSphereShape sphere(std::abs(radius));
  return CastShape({&sphere, ToBullet(ray.origin, kIdentity)}, ray, distance, {layers, Resolved(triggers)},
                   StartingInside::Report, hits);
}

int Physics::BoxCastAll(const Ray& ray, const Vector3& half_size, const Quaternion& rotation,
                        std::span<RaycastHit> hits, float distance, LayerMask layers, Triggers triggers) {
  const BoxShape box(half_size);
  return CastShape({&box, ToBullet(ray.origin, rotation)}, ray, distance, {layers, Resolved(triggers)},
                   StartingInside::Report, hits);
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::span<Handle<Collider>> found,
                           LayerMask layers, Triggers triggers) {
  const btSphereShape sphere(std::abs(radius));
  return Overlap({&sphere, ToBullet(center, kIdentity)}, {layers, Resolved(triggers)}, found);
}

int Physics::OverlapBox(const Vector3& center, const Vector3& half_size, const Quaternion& rotation,
                        std::span<Handle<Collider>> found, LayerMask layers, Triggers triggers) {
  const BoxShape box(half_size);
  return Overlap({&box, ToBullet(center, rotation)}, {layers, Resolved(triggers)}, found);
}

int Physics::OverlapCapsule(const Capsule& capsule, std::span<Handle<Collider>> found, LayerMask layers,
                            Triggers triggers) {
  const btCapsuleShape shape(std::abs(capsule.radius), Distance(capsule.start, capsule.end));
  return Overlap({&shape, CapsulePose(capsule.start, capsule.end)}, {layers, Resolved(triggers)}, found);
}

std::optional<Penetration> Physics::ComputePenetration(const Capsule& capsule, const Collider& collider) {
  const btCapsuleShape shape(std::abs(capsule.radius), Distance(capsule.start, capsule.end));
  const Probe probe{&shape, CapsulePose(capsule.start, capsule.end)};
  const Placed target = collider.GetProxy().Present();
  if (!target.shape || !probe.Bounds().IsFinite()) return std::nullopt;

  btVector3 way_out(0, 0, 0);
  for (int push = 0; push < kMostPenetrationPushes; ++push) {
    const std::optional<Contact> contact =
        DeepestContact(probe.Moved(way_out), target, push ? -kRounding : 0);
    if (!contact) break;
    way_out -= contact->normal * contact->gap;
  }
  if (way_out.fuzzyZero()) return std::nullopt;
  return Penetration{FromBullet(way_out.normalized()), static_cast<float>(way_out.length())};
}

void Physics::SyncTransforms() { ColliderTree::Instance().Sync(); }

void Physics::SetLayersCollide(int a, int b, bool collide) {
  for (const auto& [layer, other] : {std::pair(a, b), std::pair(b, a)}) {
    LayerMask& ignored = ignored_layers[layer & 31];
    ignored = collide ? ignored & ~MaskOf(other) : ignored | MaskOf(other);
  }
}

LayerMask Physics::LayersCollidingWith(int layer) { return ~ignored_layers[layer & 31]; }

}  // namespace qx
