#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/bullet/narrow_phase.h"
#include "engine/physics/physics.h"

namespace qx::physics {

// What queries know of a collider. It is kept while the collider is disabled, so that enabling is cheap.
struct Proxy {
  explicit Proxy(Collider& owner) : collider(owner) {}

  Placed Target() const { return {shape.solid.get(), pose}; }
  // The shape at the object's present scale and pose, whatever queries see. Its `shape` may be null.
  Placed Present();

  Collider& collider;
  Shape shape;
  btTransform pose;
  Box bounds;
  LayerMask layer_bit = 0;
  btDbvtNode* leaf = nullptr;
  btDbvt* tree = nullptr;  // The one that holds `leaf`.

  Shape latest;  // Becomes `shape` at the next placement.
  Vector3 latest_scale;
  bool latest_is_stale = true;
  bool awaits_query = false, awaits_sync = false;
};

struct Filter {
  bool Accepts(const Proxy& proxy) const {
    return (proxy.layer_bit & layers) && (proxy.collider.IsTrigger() ? triggers == Triggers::Hit : solids);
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
  void PlaceAtNextSync(Proxy& proxy);
  void Place(Proxy& proxy);
  void Remove(Proxy& proxy);
  void Sync();
  void PlaceNewcomers() {
    if (!awaiting_query_.empty()) PlaceAll(awaiting_query_, &Proxy::awaits_query);
  }

  // Visitors must not change any collider.
  void ForEachIn(const Box& region, const Filter& filter, FunctionRef<void(Proxy&)> visit);
  // Those that `moving` may meet along the unit `direction`, each with the distance beyond which it cannot.
  // The visitor may shorten `length`.
  void ForEachAlong(const Box& moving, const btVector3& direction, const double& length, const Filter& filter,
                    FunctionRef<void(Proxy&, double reach)> visit);

 private:
  void PlaceAll(std::vector<Handle<Collider>>& queue, bool Proxy::*is_queued);
  // Calls `visit` with each tree that may hold colliders that `filter` accepts.
  template <class Visit>
  void ForEachTree(const Filter& filter, const Visit& visit);

  std::array<btDbvt, 32> solids_;
  btDbvt triggers_;
  std::vector<Handle<Collider>> awaiting_query_, awaiting_sync_;
};

}  // namespace qx::physics
