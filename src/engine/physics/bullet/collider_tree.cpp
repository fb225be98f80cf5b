#include "engine/physics/bullet/collider_tree.h"

#include "engine/scene/scene_object.h"

namespace qx::physics {
namespace {

// Metres that a collider may move before the tree is rearranged.
constexpr double kSlack = 0.25;
// A world scale wavers in its last digits as the object's parents turn. That is no reason for a new shape.
constexpr float kScaleTolerance = 1e-4f;
// Colliders lie all over the heap. Of those that wait to be placed, the proxies and poses are fetched this
// many ahead, the colliders and their lifelines twice as many, and the leaves half as many.
constexpr size_t kFetchAhead = 4;
// A trail's entry holds the layer in its top bits; a node beyond the rest is not noted.
constexpr int kTrailLayerShift = 27;
constexpr uint32_t kTrailNodeMask = (1u << kTrailLayerShift) - 1;

// Apart from the rest of Present, which runs for every move while this runs once in a while, so that what
// runs every time takes fewer lines of code.
[[gnu::noinline, gnu::cold]] void TakeShape(Proxy& proxy, const Vector3& scale) {
  proxy.latest = proxy.collider.MakeShape(scale);
  proxy.latest_scale = scale;
  if (proxy.latest.solid && !BoxAround(*proxy.latest.solid, proxy.latest.offset).IsFinite())
    proxy.latest = {};
  proxy.latest_turns = !IsExactlyIdentity(proxy.latest.offset.getBasis());
  proxy.latest_origin = proxy.latest.offset.getOrigin();
  proxy.latest_shape = proxy.latest.solid.get();
}

}  // namespace

Placed Proxy::Present(btMatrix3x3* turn) {
  const SceneObject& object = collider.Object();
  const Vector3 scale = object.LossyScale();
  if (std::exchange(latest_is_stale, false) ||
      Distance(scale, latest_scale) > kScaleTolerance * Length(scale))
    TakeShape(*this, scale);
  const btTransform at = ToBullet(object.Position(), object.Rotation());
  if (turn) *turn = at.getBasis();
  return PresentAt(at);
}

Placed Proxy::PresentAt(const btTransform& at) const {
  // A controller stands upright however its object turns: of at * offset it keeps the origin alone, which is
  // at(offset's origin) to the bit.
  if (collider.Kind() == ColliderKind::Controller)
    return {latest_shape, btTransform(btMatrix3x3::getIdentity(), at(latest_origin))};
  // The same sums either way; the identity's turn is not read from the proxy.
  return {latest_shape, latest_turns
                            ? at * latest.offset
                            : btTransform(at.getBasis() * btMatrix3x3::getIdentity(), at(latest_origin))};
}

ColliderTree& ColliderTree::Instance() {
  static auto& tree = *new ColliderTree;
  return tree;
}

void ColliderTree::PlaceBeforeNextQuery(Proxy& proxy) {
  if (!std::exchange(proxy.awaits_query, true)) awaiting_query_.emplace_back(proxy.collider);
}

void ColliderTree::PlaceAtNextSync(Collider& collider) {
  if (collider.moved_slot_ != Collider::kNotMoved) return;
  collider.moved_slot_ = static_cast<int32_t>(moved_.size());
  moved_.push_back(&collider.GetProxy());
}

void ColliderTree::ForgetMove(Collider& collider) {
  moved_[static_cast<size_t>(std::exchange(collider.moved_slot_, Collider::kNotMoved))] = nullptr;
}

void ColliderTree::Place(Proxy& proxy) { Place(proxy, proxy.Present()); }

void ColliderTree::Place(Proxy& proxy, const Placed& present) {
  ++changes_;
  if (proxy.solid.get() != proxy.latest_shape) {
    proxy.solid = proxy.latest.solid;
    proxy.target.shape = proxy.solid.get();
    proxy.extent = proxy.solid ? Extent(*proxy.solid) : Extent();
  }
  if (!present.shape) return Remove(proxy);

  proxy.target.pose = present.pose;
  proxy.bounds = proxy.extent.Around(*present.shape, present.pose);
  proxy.layer_bit = MaskOf(proxy.collider.Object().Layer());
  if (!proxy.bounds.IsFinite()) return Remove(proxy);

  proxy.is_trigger = proxy.collider.IsTrigger();
  BoxTree& tree = proxy.is_trigger ? triggers_ : solids_[proxy.collider.Object().Layer()];
  if (proxy.tree != &tree) Remove(proxy);
  if (proxy.IsPlaced()) {
    tree.Update(proxy.leaf, proxy.bounds, kSlack);
  } else {
    proxy.leaf = tree.Insert(proxy.bounds, &proxy);
    proxy.tree = &tree;
    if (&tree != &triggers_) occupied_ |= MaskOf(&tree - solids_.data());
  }
}

void ColliderTree::Remove(Proxy& proxy) {
  ++changes_;
  if (proxy.IsPlaced()) {
    proxy.tree->Remove(std::exchange(proxy.leaf, BoxTree::kNoLeaf));
    if (proxy.tree != &triggers_ && proxy.tree->IsEmpty()) occupied_ &= ~MaskOf(proxy.tree - solids_.data());
  }
  proxy.tree = nullptr;
}

void ColliderTree::Sync() {
  PlaceNewcomers();
  PlaceMoved();
}

void ColliderTree::PlaceAll(std::vector<Handle<Collider>>& queue) {
  // Placing a collider reads its proxy, its object's pose and its leaf, which lie all over the heap and each
  // of which is found only from the one before. They are fetched in as many steps, each further ahead than
  // the next, so that the misses of a few colliders overlap instead of each waiting for the one before.
  const auto ahead = [&](size_t i, size_t by) -> const Collider* {
    return i + by < queue.size() ? queue[i + by].Get() : nullptr;
  };
  for (size_t i = 0; i < queue.size(); ++i) {
    if (i + kFetchAhead * 2 < queue.size()) queue[i + kFetchAhead * 2].Prefetch();
    if (const Collider* next = ahead(i, kFetchAhead)) {
      if (const Proxy* proxy = next->ExistingProxy()) proxy->Prefetch();
      next->Object().PrefetchPose();
    }
    if (const Collider* next = ahead(i, kFetchAhead / 2)) {
      if (const Proxy* proxy = next->ExistingProxy(); proxy && proxy->IsPlaced())
        proxy->tree->PrefetchLeaf(proxy->leaf);
    }
    const Handle<Collider>& collider = queue[i];
    if (!collider) continue;
    collider->GetProxy().awaits_query = false;
    if (collider->IsRunning()) Place(collider->GetProxy());
  }
  queue.clear();
}

void ColliderTree::PlaceMoved() {
  // The same steps ahead as in PlaceAll, from the proxy, which leads to the rest: it to the collider and the
  // leaf, the collider to its object's pose.
  size_t placed = 0;
  // A placement that throws leaves those after it waiting, in their places.
  struct Unqueue {
    std::vector<Proxy*>& moved;
    size_t& placed;
    ~Unqueue() {
      moved.erase(moved.begin(), moved.begin() + static_cast<ptrdiff_t>(placed));
      for (size_t i = 0; i < moved.size(); ++i) {
        if (moved[i]) moved[i]->collider.moved_slot_ = static_cast<int32_t>(i);
      }
    }
  } unqueue{moved_, placed};
  for (; placed < moved_.size(); ++placed) {
    const size_t i = placed;
    if (i + kFetchAhead * 2 < moved_.size() && moved_[i + kFetchAhead * 2])
      moved_[i + kFetchAhead * 2]->Prefetch();
    if (const Proxy* next = i + kFetchAhead < moved_.size() ? moved_[i + kFetchAhead] : nullptr) {
      qx::Prefetch(&next->collider, sizeof(Collider));
      if (next->IsPlaced()) next->tree->PrefetchLeaf(next->leaf);
    }
    if (const Proxy* next = i + kFetchAhead / 2 < moved_.size() ? moved_[i + kFetchAhead / 2] : nullptr)
      next->collider.Object().PrefetchPose();
    Proxy* proxy = moved_[i];
    if (!proxy) continue;
    proxy->collider.moved_slot_ = Collider::kNotMoved;
    if (proxy->collider.IsRunning()) Place(*proxy);
  }
}

void ColliderTree::PrefetchTrail(const Trail& trail) const {
  for (int i = 0; i < std::min(trail.passed, Trail::kMost); ++i) {
    const uint32_t entry = trail.nodes[static_cast<size_t>(i)];
    solids_[entry >> kTrailLayerShift].PrefetchNode(static_cast<int32_t>(entry & kTrailNodeMask));
  }
}

bool ColliderTree::OpenNeighbourhood(const Box& region, LayerMask layers, Trail* trail) {
  if (near_.open) return false;
  PlaceNewcomers();
  near_.proxies.clear();
  const auto enters = [&](const Box& box) { return box.Intersects(region); };
  const auto gather = [&](Proxy& proxy) {
    if (enters(proxy.bounds)) near_.proxies.push_back(&proxy);
  };
  if (trail) {
    int passed = 0;
    ForEachTree({layers, Triggers::Ignore}, [&](const BoxTree& tree) {
      const auto layer = static_cast<uint32_t>(&tree - solids_.data()) << kTrailLayerShift;
      tree.ForEachCandidate(enters, gather, [&](int32_t node) {
        if (static_cast<uint32_t>(node) > kTrailNodeMask) return;
        trail->nodes[static_cast<size_t>(passed % Trail::kMost)] = layer | static_cast<uint32_t>(node);
        if (passed < INT32_MAX) ++passed;
      });
    });
    trail->passed = passed;
  } else {
    ForEachTree({layers, Triggers::Ignore},
                [&](const BoxTree& tree) { tree.ForEachCandidate(enters, gather); });
  }
  near_.region = region;
  near_.layers = layers;
  near_.changes = changes_;
  return near_.open = true;
}

void ColliderTree::ForEachIn(const Box& region, const Filter& filter, FunctionRef<void(Proxy&)> visit) {
  PlaceNewcomers();
  const auto enters = [&](const Box& box) { return box.Intersects(region); };
  const auto accept = [&](Proxy& proxy) {
    if (filter.Accepts(proxy) && enters(proxy.bounds)) visit(proxy);
  };
  if (ForEachNear(region, filter, accept)) return;
  ForEachTree(filter, [&](const BoxTree& tree) { tree.ForEachCandidate(enters, accept); });
}

}  // namespace qx::physics
