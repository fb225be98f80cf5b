/*
 * Moves the simulated rigid bodies with the collision library and tells listeners what they touch.
 * Each body has a twin in the library's world; a step reads the objects into the twins, puts the
 * colliders near them into the world as obstacles, advances the world and writes the results back.
 * The contacts left in the world are then grouped by pair of colliders and compared with those of
 * the step before, which decides between enter, stay and exit.
 */
#include "engine/physics/bullet/simulation.h"

#include <btBulletDynamicsCommon.h>

#include "engine/base/ordered_map.h"
#include "engine/base/time.h"
#include "engine/physics/bullet/body.h"
#include "engine/physics/bullet/triggers.h"
#include "engine/scene/scene_object.h"

namespace qx::physics {
namespace {

// Metres around a body within which colliders are put into the simulation, on top of its travel in a step.
constexpr double kNeighbourhood = 0.25;
// Metres. Surfaces this near are touching.
constexpr double kTouchingGap = 0.01;
// With one, small things that fall fast would pass through the ground.
constexpr int kSubsteps = 2;

// A collider that bodies bump into and cannot move.
struct Obstacle {
  Handle<Collider> collider;
  // Held here because the object has only a raw pointer to it. It also keeps the address from
  // being reused, so PlaceObstacle can tell a new shape by comparing pointers.
  std::shared_ptr<btCollisionShape> shape;
  btCollisionObject object;
  bool is_needed = false;
};

// Two colliders that touch, as the older one sees it.
struct Meeting {
  Handle<Collider> older, newer;
  std::vector<ContactPoint> contacts;
};
using Meetings = std::map<std::pair<uint64_t, uint64_t>, Meeting>;

// The world holds only the moving bodies and the colliders around them. So the thousands of others cost it
// nothing, however often they come, go and move.
class Simulation {
 public:
  static Simulation& Instance() {
    static auto& simulation = *new Simulation;
    return simulation;
  }

  void SetSimulated(RigidBody& body, bool simulated) {
    if (simulated) {
      bodies_.try_emplace(&body, body, world_);
    } else if (bodies_.erase(&body)) {
      // Bodies that fell asleep resting on the one that left would otherwise stay where they are
      // in mid-air.
      WakeAll();
    }
  }

  Body* Find(const RigidBody* body) { return FindValue(bodies_, body); }

  void Step() {
    // With no bodies left, one more step is still needed to take out the old obstacles and report
    // the last exits.
    if (bodies_.empty() && obstacles_.empty() && meetings_.empty()) return;
    for (auto& [owner, body] : bodies_) body.ReadObject();
    GatherObstacles();
    // With 0 as the limit the library makes one step of exactly the time given and carries no
    // remainder over.
    for (int i = 0; i < kSubsteps; ++i) world_.stepSimulation(Time::kFixedDelta / kSubsteps, 0);
    for (auto& [owner, body] : bodies_) body.WriteObject();
    ColliderTree::Instance().Sync();
    ReportCollisions();
  }

 private:
  void WakeAll() {
    for (auto& [owner, body] : bodies_) body.Simulated().activate();
  }

  void GatherObstacles() {
    for (auto& [owner, body] : bodies_) {
      const btRigidBody& twin = body.Simulated();
      // At 10 m/s and a step of 0.02 s, the box is drawn out by 0.2 m along the motion, then grown
      // by 0.25 m on every side.
      const Box reach = BoxAround(*twin.getCollisionShape(), twin.getWorldTransform())
                            .Swept(twin.getLinearVelocity() * Time::kFixedDelta)
                            .Grown(kNeighbourhood);
      const Filter filter{LayersBlocking(owner->Object().Layer()), Triggers::Ignore};
      ColliderTree::Instance().ForEachIn(reach, filter, [&](Proxy& proxy) {
        // Colliders of simulated bodies are passed over, since their twins stand for them in the
        // world. One whose body is not simulated is an obstacle like any other.
        if (!Find(proxy.collider.AttachedBody().Get()) && PlaceObstacle(proxy)) body.Simulated().activate();
      });
    }
    for (auto entry = obstacles_.begin(); entry != obstacles_.end();) {
      // Reading the mark also clears it, so an obstacle stays only if a body comes near it again
      // in the next step.
      if (std::exchange(entry->second.is_needed, false)) {
        ++entry;
        continue;
      }
      WakeBodiesAround(entry->second.object);
      // The world keeps a raw pointer to the object, so it must let go before the entry is erased.
      world_.removeCollisionObject(&entry->second.object);
      entry = obstacles_.erase(entry);
    }
  }

  // True if it is new there, or has changed.
  bool PlaceObstacle(const Proxy& proxy) {
    // The world and the user pointer hold addresses inside this entry, so the map must not move it
    // while it is in there.
    Obstacle& obstacle = obstacles_[proxy.collider];
    obstacle.is_needed = true;
    btCollisionObject& object = obstacle.object;
    if (obstacle.shape == proxy.solid && object.getWorldTransform() == proxy.Target().pose) return false;

    if (obstacle.shape) world_.removeCollisionObject(&object);
    obstacle.collider = proxy.collider;
    obstacle.shape = proxy.solid;
    object.setUserPointer(&obstacle);
    object.setCollisionShape(obstacle.shape.get());
    object.setWorldTransform(proxy.Target().pose);
    object.setFriction(1);  // The library multiplies the two sides' values, so the body's counts alone.
    // The library skips pairs in which neither side is active, so a sleeping body on an obstacle
    // costs no new contact tests.
    object.setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(&object, proxy.layer_bit, kAllLayers);
    return true;
  }

  void WakeBodiesAround(const btCollisionObject& gone) {
    const Box around = BoxAround(*gone.getCollisionShape(), gone.getWorldTransform()).Grown(kTouchingGap);
    for (auto& [owner, body] : bodies_) {
      btRigidBody& twin = body.Simulated();
      if (around.Intersects(BoxAround(*twin.getCollisionShape(), twin.getWorldTransform()))) twin.activate();
    }
  }

  static Handle<Collider> ColliderOf(const btCollisionObject& object, int part) {
    // The kind of object decides what the user pointer is cast to, so this relies on no body's
    // twin being static to the library.
    if (object.isStaticObject()) return static_cast<const Obstacle*>(object.getUserPointer())->collider;
    return static_cast<const Body*>(object.getUserPointer())->PartAt(part);
  }

  Meetings FindMeetings() {
    Meetings found;
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
      const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(i);
      for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& point = manifold.getContactPoint(j);
        Handle<Collider> a = ColliderOf(*manifold.getBody0(), point.m_index0);
        Handle<Collider> b = ColliderOf(*manifold.getBody1(), point.m_index1);
        // The library also keeps points that are near but apart: a gap of 0.015 is dropped here,
        // an overlap of -0.002 is kept.
        if (point.getDistance() > kTouchingGap || !a || !b) continue;
        Vector3 normal = FromBullet(point.m_normalWorldOnB);
        if (b.Life().Serial() < a.Life().Serial()) {
          std::swap(a, b);
          // The library's normal points from the second body to the first. Flipped along with the
          // swap, it points from the newer collider to the older in every meeting.
          normal = -normal;
        }
        Meeting& meeting = found.try_emplace({a.Life().Serial(), b.Life().Serial()}, a, b).first->second;
        meeting.contacts.push_back(
            {FromBullet(point.getPositionWorldOnB()), normal, static_cast<float>(point.getDistance())});
      }
    }
    return found;
  }

  // Takes a copy, as it swaps the sides and flips the normals to tell the second collider. The
  // handles are tested before each side because a listener may have destroyed either one.
  static void Report(Meeting meeting, void (ContactListener::*call)(const Collision&)) {
    for (int side = 0; side < 2 && meeting.older && meeting.newer; ++side) {
      const Handle<RigidBody> body = meeting.newer->AttachedBody();
      const Collision collision{meeting.newer, body ? body->Object() : meeting.newer->Object(),
                                meeting.contacts};
      TellListeners(meeting.older, [&](ContactListener& listener) { (listener.*call)(collision); });
      std::swap(meeting.older, meeting.newer);
      for (ContactPoint& contact : meeting.contacts) contact.normal = -contact.normal;
    }
  }

  void ReportCollisions() {
    const Meetings previous = std::exchange(meetings_, FindMeetings());
    for (const auto& [key, meeting] : previous) {
      // An exit carries no contacts, and if either collider is gone nobody is told.
      if (!meetings_.contains(key)) Report({meeting.older, meeting.newer}, &ContactListener::OnCollisionExit);
    }
    for (const auto& [key, meeting] : meetings_)
      Report(meeting,
             previous.contains(key) ? &ContactListener::OnCollisionStay : &ContactListener::OnCollisionEnter);
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // Built from the addresses of the four members above, so it has to be declared after them.
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  OrderedMap<const RigidBody*, Body> bodies_;
  OrderedMap<Handle<Collider>, Obstacle> obstacles_;
  Meetings meetings_;
};

}  // namespace

void SetSimulated(RigidBody& body, bool simulated) { Simulation::Instance().SetSimulated(body, simulated); }

btRigidBody* SimulatedTwin(const RigidBody& owner) {
  Body* body = Simulation::Instance().Find(&owner);
  if (!body) return nullptr;
  // Brings the twin up to date with its object before the caller uses it.
  body->ReadObject();
  return &body->Simulated();
}

void StepSimulation() {
  // GatherObstacles searches the tree, so it has to be current before the step begins.
  ColliderTree::Instance().Sync();
  Simulation::Instance().Step();
  UpdateTriggers();
}

}  // namespace qx::physics
