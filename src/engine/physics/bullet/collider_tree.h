#pragma once

#include <bit>

#include "engine/base/block_pool.h"
#include "engine/physics/bullet/box_tree.h"
#include "engine/physics/bullet/narrow_phase.h"
#include "engine/physics/physics.h"

namespace qx::physics {

// What queries know of a collider. It is kept while the collider is disabled, so that enabling is cheap.
struct Proxy {
  explicit Proxy(Collider& owner) : collider(owner) {}
  // Colliders come and go with the tiles and the units around the player, so their proxies are taken from the
  // block pool, as scene objects are.
  static void* operator new(size_t size) { return BlockPool::Take(size); }
  static void operator delete(void* proxy, size_t size) noexcept { BlockPool::Give(proxy, size); }

  // `solid` at its pose, as it was placed.
  const Placed& Target() const { return target; }
  // The shape at the object's present scale and pose, whatever queries see. Its `shape` may be null. `turn`,
  // if given, receives the object's rotation.
  Placed Present(btMatrix3x3* turn = nullptr);
  // The same for an object at `at` whose scale is what Present() last saw.
  Placed PresentAt(const btTransform& at) const;
  bool IsPlaced() const { return tree != nullptr; }
  // Starts fetching what a query of the collider's own bounds reads.
  void PrefetchBounds() const {
    qx::Prefetch(this, reinterpret_cast<const char*>(&tree + 1) - reinterpret_cast<const char*>(this));
  }
  // Starts fetching what placing reads and writes, which is all but `latest`.
  void Prefetch() const {
    qx::Prefetch(this, reinterpret_cast<const char*>(&latest) - reinterpret_cast<const char*>(this));
  }

  // What a query reads of every proxy that it passes comes first, to share a cache line. What a placement
  // reads and writes follows, and of `latest` it reads nothing unless the offset turns: bones' hit boxes are
  // placed again in every frame.
  Collider& collider;
  Box bounds;
  LayerMask layer_bit = 0;
  bool is_trigger = false;  // As it was placed.
  bool latest_is_stale = true, latest_turns = false;
  bool awaits_query = false;
  BoxTree* tree = nullptr;                   // The one that holds `leaf`.
  btCollisionShape* latest_shape = nullptr;  // Of latest.solid.
  BoxTree::LeafId leaf = BoxTree::kNoLeaf;
  Vector3 latest_scale;
  btVector3 latest_origin;  // Of latest.offset.

  std::shared_ptr<btCollisionShape> solid;             // As it was placed.
  Extent extent;                                       // Of `solid`.
  Placed target{nullptr, btTransform::getIdentity()};  // Of `solid`, which it does not own.
  Shape latest;                                        // Its shape becomes `solid` at the next placement.
};

static_assert(alignof(Proxy) <= BlockPool::kAlignment);

struct Filter {
  bool Accepts(const Proxy& proxy) const {
    return (proxy.layer_bit & layers) && (proxy.is_trigger ? triggers == Triggers::Hit : solids);
  }

  LayerMask layers = kAllLayers;
  Triggers triggers = Triggers::Hit;
  bool solids = true;  // False for triggers alone.
};

// The layers whose solid colliders stop a controller or body on `layer`.
inline LayerMask LayersBlocking(int layer) {
  return Physics::LayersCollidingWith(layer) & ~MaskOf(Physics::kWaterLayer);
}

// The running colliders, in trees of boxes: solid ones in a tree for each layer, since most queries ask for a
// few layers and the units on the others crowd the ground; triggers in one of their own, since most queries
// pass them by and the search for what touches them wants nothing else.
class ColliderTree {
 public:
  static ColliderTree& Instance();

  void PlaceBeforeNextQuery(Proxy& proxy);
  void PlaceAtNextSync(Collider& collider);
  // Before the collider goes, while it waits for the next sync.
  void ForgetMove(Collider& collider);
  void Place(Proxy& proxy);
  // With what Present() gives now.
  void Place(Proxy& proxy, const Placed& present);
  void Remove(Proxy& proxy);
  void Sync();
  void PlaceNewcomers() {
    if (!awaiting_query_.empty()) PlaceAll(awaiting_query_);
  }

  // The solid colliders on `layers` that meet `region`, gathered for the queries that follow until it is
  // closed. False, and nothing gathered, when one is open already. It leaves in `trail` the nodes that it
  // passes through.
  bool OpenNeighbourhood(const Box& region, LayerMask layers, Trail* trail = nullptr);
  // Starts fetching the nodes of the trail, for a caller that will soon open a neighbourhood near the last.
  void PrefetchTrail(const Trail& trail) const;
  void CloseNeighbourhood() { near_.open = false; }

  // Visitors must not change any collider.
  void ForEachIn(const Box& region, const Filter& filter, FunctionRef<void(Proxy&)> visit);
  // Those that `moving` may meet along the unit `direction`, each with the distance beyond which it cannot.
  // The visitor may shorten `length`.
  // `visit(proxy, reach)` is called in place, so that the work of one ray is not spread over calls.
  template <class Visit>
  void ForEachAlong(const Box& moving, const btVector3& direction, const double& length, const Filter& filter,
                    const Visit& visit);

 private:
  void PlaceAll(std::vector<Handle<Collider>>& queue);
  void PlaceMoved();
  // Calls `visit` with each tree that may hold colliders that `filter` accepts.
  template <class Visit>
  void ForEachTree(const Filter& filter, const Visit& visit);

  // Calls `visit` with the open neighbourhood's colliders, if they are all that a query over `reach` with
  // `filter` could find. False if they may not be.
  template <class Visit>
  bool ForEachNear(const Box& reach, const Filter& filter, const Visit& visit);

  std::array<BoxTree, 32> solids_;
  // The layers whose trees hold any collider, so that a search passes over the others without reading them.
  LayerMask occupied_ = 0;
  BoxTree triggers_;
  std::vector<Handle<Collider>> awaiting_query_;
  // Those whose pose changed since the last sync, in order of their first change. A collider takes itself
  // out as it goes, which leaves a null.
  std::vector<Proxy*> moved_;
  uint64_t changes_ = 0;  // Placings and removals so far.

  struct Neighbourhood {
    bool open = false;
    Box region;
    LayerMask layers = 0;
    uint64_t changes = 0;  // As it opened: any since leave it out of date.
    std::vector<Proxy*> proxies;
  } near_;
};

template <class Visit>
inline void ColliderTree::ForEachTree(const Filter& filter, const Visit& visit) {
  if (filter.solids) {
    for (auto layers = static_cast<uint32_t>(filter.layers & occupied_); layers; layers &= layers - 1) {
      visit(solids_[std::countr_zero(layers)]);
    }
  }
  if (filter.triggers == Triggers::Hit) visit(triggers_);
}

template <class Visit>
inline bool ColliderTree::ForEachNear(const Box& reach, const Filter& filter, const Visit& visit) {
  if (!near_.open || near_.changes != changes_ || !filter.solids || filter.triggers != Triggers::Ignore ||
      (filter.layers & ~near_.layers))
    return false;
  for (int axis = 0; axis < 3; ++axis) {
    if (reach.min[axis] < near_.region.min[axis] || reach.max[axis] > near_.region.max[axis]) return false;
  }
  for (Proxy* proxy : near_.proxies) visit(*proxy);
  return true;
}

template <class Visit>
void ColliderTree::ForEachAlong(const Box& moving, const btVector3& direction, const double& length,
                                const Filter& filter, const Visit& visit) {
  PlaceNewcomers();
  const Box padded = moving.Grown(kRounding);
  const Slabs slabs(direction);
  const auto span = [&](const Box& box) __attribute__((always_inline)) {
    return slabs.Clip(box.min - padded.max, box.max - padded.min, length);
  };
  const auto enters = [&](const Box& box) {
    const auto [enter, leave] = span(box);
    return enter <= leave;
  };
  // Inlined, so that a ray's numbers stay in registers through the test of each proxy it may meet.
  const auto accept = [&](Proxy & proxy) __attribute__((always_inline)) {
    if (!filter.Accepts(proxy)) return;
    if (const auto [enter, leave] = span(proxy.bounds); enter <= leave) visit(proxy, leave);
  };
  if (near_.open && std::isfinite(length)) {
    Box reach = padded;
    reach.min.setMin(padded.min + direction * length);
    reach.max.setMax(padded.max + direction * length);
    if (ForEachNear(reach, filter, accept)) return;
  }
  ForEachTree(
      filter, [&](const BoxTree& tree)
                  __attribute__((always_inline)) { tree.ForEachCandidate(enters, accept); });
}

}  // namespace qx::physics
