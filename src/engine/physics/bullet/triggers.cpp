#include "engine/physics/bullet/triggers.h"

#include <bit>
#include <unordered_map>

#include "engine/base/error.h"
#include "engine/physics/bullet/collider_tree.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

namespace qx::physics {
namespace {

// Movers whose collider, lifeline and proxy are fetched ahead of the one being asked.
constexpr size_t kFetchAhead = 4;

struct Touch {
  Touch(Collider& a, Collider& b) : older(a), newer(b) {
    if (newer.Life().Serial() < older.Life().Serial()) std::swap(older, newer);
  }
  auto Key() const { return std::pair(older.Life().Serial(), newer.Life().Serial()); }

  Handle<Collider> older, newer;
};

struct TriggerState {
  // Room for a crowd among triggers, so that a busier frame than any before seldom has to allocate.
  static constexpr size_t kTouchRoom = 512;
  TriggerState() {
    touches.reserve(kTouchRoom);
    previous.reserve(kTouchRoom);
  }

  struct Mover {
    Handle<Collider> collider;
    Handle<RigidBody> body;  // Whose colliders do not set each other off.
  };
  // In order of their first watch. A list, not a map of nodes, so that the pass over them each step can
  // fetch those ahead.
  std::vector<Mover> movers;
  std::unordered_map<uint64_t, size_t> mover_at;  // By the serial of the collider.
  std::vector<Touch> touches, previous;           // Sorted by key.
};

TriggerState& State() {
  static auto& state = *new TriggerState;
  return state;
}

bool Overlap(const Proxy& a, const Proxy& b) {
  if (!a.solid->isConvex()) return b.solid->isConvex() && Overlap(b, a);
  return DeepestContact({static_cast<const btConvexShape*>(a.solid.get()), a.Target().pose}, b.Target())
      .has_value();
}

void FindTouches(Collider& mover, const Handle<RigidBody>& body, std::vector<Touch>& touches) {
  const Proxy& proxy = mover.GetProxy();
  if (!proxy.IsPlaced()) return;
  // Only a trigger is touched, so a solid mover looks at triggers alone. The layer is the proxy's copy, which
  // a placed proxy keeps in step with its object's at once, so that the object need not be read.
  const int layer = std::countr_zero(static_cast<uint32_t>(proxy.layer_bit));
  const Filter filter{Physics::LayersCollidingWith(layer), Triggers::Hit, mover.IsTrigger()};
  ColliderTree::Instance().ForEachIn(proxy.bounds, filter, [&](Proxy& other) {
    if (&other == &proxy || !(mover.IsTrigger() || other.collider.IsTrigger())) return;
    if (body && other.collider.AttachedBody() == body) return;
    if (Overlap(proxy, other)) touches.emplace_back(mover, other.collider);
  });
}

void ReportMissing(const std::vector<Touch>& from, const std::vector<Touch>& in,
                   void (ContactListener::*call)(Collider&)) {
  const auto tell = [call](const Handle<Collider>& collider, const Handle<Collider>& other) {
    TellListeners(collider, [&](ContactListener& listener) {
      if (other) (listener.*call)(*other);
    });
  };
  for (const Touch& touch : from) {
    if (std::ranges::binary_search(in, touch.Key(), {}, &Touch::Key)) continue;
    tell(touch.older, touch.newer);
    tell(touch.newer, touch.older);
  }
}

}  // namespace

void WatchForTriggers(Collider& collider) {
  const Handle<RigidBody> body = collider.AttachedBody();
  if (!body && collider.Kind() != ColliderKind::Controller) return;
  auto& [movers, mover_at, touches, previous] = State();
  const auto [at, added] = mover_at.try_emplace(collider.Life().Serial(), movers.size());
  if (added) {
    movers.push_back({collider, body});
  } else {
    movers[at->second].body = body;
  }
}

void UpdateTriggers() {
  auto& [movers, mover_at, touches, previous] = State();
  touches.swap(previous);
  touches.clear();
  // The order in which movers are asked is not seen: what they find is sorted, and equal touches are alike.
  // So those that have stopped are dropped from the list in the same pass, and those after them close up.
  {
    size_t kept = 0, i = 0;
    // Those asked so far are closed up, and the list ends after them or goes on with the rest as they were,
    // should a mover's search throw.
    struct CloseUp {
      std::vector<TriggerState::Mover>& movers;
      std::unordered_map<uint64_t, size_t>& mover_at;
      const size_t &kept, &asked;
      ~CloseUp() {
        movers.erase(movers.begin() + static_cast<ptrdiff_t>(kept),
                     movers.begin() + static_cast<ptrdiff_t>(asked));
        for (size_t j = kept; j < movers.size(); ++j) mover_at[movers[j].collider.Life().Serial()] = j;
      }
    } close_up{movers, mover_at, kept, i};
    for (; i < movers.size(); ++i) {
      // Each mover's collider, its lifeline and its proxy lie all over the heap, the proxy found only from
      // the collider: they are fetched in two steps ahead.
      if (i + kFetchAhead * 2 < movers.size()) movers[i + kFetchAhead * 2].collider.Prefetch();
      if (i + kFetchAhead < movers.size()) {
        if (const Collider* next = movers[i + kFetchAhead].collider.Get()) {
          if (const Proxy* proxy = next->ExistingProxy()) proxy->PrefetchBounds();
        }
      }
      const auto& [mover, body] = movers[i];
      const bool moves =
          mover && mover->IsRunning() &&
          (mover->Kind() == ColliderKind::Controller || (body && mover->Object().IsWithin(body->Object())));
      if (moves) {
        FindTouches(*mover, body, touches);
        if (kept != i) {
          mover_at[mover.Life().Serial()] = kept;
          movers[kept] = std::move(movers[i]);
        }
        ++kept;
      } else {
        mover_at.erase(mover.Life().Serial());
      }
    }
  }
  std::ranges::sort(touches, {}, &Touch::Key);
  touches.erase(std::ranges::unique(touches, {}, &Touch::Key).begin(), touches.end());

  ReportMissing(previous, touches, &ContactListener::OnTriggerExit);
  ReportMissing(touches, previous, &ContactListener::OnTriggerEnter);
}

namespace {

// The listeners of an object as they stand when the telling begins, since a listener may add or remove
// components. A listener may cause another contact report, so nested tellings stack their lists on one
// buffer by index; it keeps its storage, and is reserved at start, so that telling allocates nothing. Who is
// told, and in what order, is the same as with a fresh list for each telling.
std::vector<Handle<ContactListener>>& ListenerStack() {
  static std::vector<Handle<ContactListener>> stack = [] {
    std::vector<Handle<ContactListener>> reserved;
    reserved.reserve(64);
    return reserved;
  }();
  return stack;
}
[[maybe_unused]] const bool listener_stack_reserved = (ListenerStack(), true);

}  // namespace

void TellListeners(const Handle<Collider>& collider, FunctionRef<void(ContactListener&)> tell) {
  if (!collider) return;
  const Handle<RigidBody> body = collider->AttachedBody();
  const Handle<SceneObject> own = collider->Object();
  const Handle<SceneObject> of_body = body && &body->Object() != own.Get() ? &body->Object() : nullptr;
  std::vector<Handle<ContactListener>>& stack = ListenerStack();
  for (const Handle<SceneObject>& object : {own, of_body}) {
    if (!object) continue;
    const size_t first = stack.size();
    object->WalkComponents(SceneObject::Scope::Self, Inactive::Include, [&](Component& component) {
      if (auto* listener = dynamic_cast<ContactListener*>(&component)) stack.emplace_back(listener);
      return true;
    });
    struct Unstack {
      std::vector<Handle<ContactListener>>& stack;
      size_t first;
      ~Unstack() { stack.resize(first); }
    } unstack{stack, first};
    for (size_t i = first, end = stack.size(); i < end; ++i) {
      if (ContactListener* listener = stack[i].Get()) Guarded([&] { tell(*listener); });
    }
  }
}

}  // namespace qx::physics
