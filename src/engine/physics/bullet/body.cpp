/*
 * Keeps a Bullet rigid body in step with a RigidBody and its scene object. ReadObject carries the
 * game's changes into the simulation, and WriteObject carries the simulated pose back. The
 * colliders become children of one compound shape centred on the centre of mass, so poses shift by
 * center_of_mass_ on the way in and back on the way out. The remembered pose tells the game's own
 * moves from those that WriteObject made.
 */
#include "engine/physics/bullet/body.h"

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

#include "engine/physics/bullet/cooked_mesh.h"
#include "engine/scene/scene_object.h"

namespace qx::physics {
namespace {

constexpr double kFriction = 0.6;
constexpr float kLeastMass = 1e-4f;
// A part that has shifted within its body by less than this, in metres or radians, has only been rounded.
constexpr double kShiftTolerance = 2e-3;
// Metres and radians a second. The library's own thresholds freeze a tree that has only begun to topple.
constexpr double kSleepSpeed = 0.05;

bool HasShifted(const btTransform& a, const btTransform& b) {
  return a.getOrigin().distance(b.getOrigin()) > kShiftTolerance ||
         a.getRotation().angleShortestPath(b.getRotation()) > kShiftTolerance;
}

// Moving bodies need convex shapes, so a concave mesh is replaced by its hull. Other concave
// shapes, or a missing mesh, give null, and the part then stays out of the compound shape.
std::shared_ptr<btCollisionShape> ConvexShapeOf(const Proxy& proxy) {
  if (proxy.latest.solid->isConvex()) return proxy.latest.solid;
  const auto* mesh = dynamic_cast<const MeshCollider*>(&proxy.collider);
  return mesh && mesh->SharedMesh() ? MakeHullShape(mesh->SharedMesh(), proxy.latest_scale) : nullptr;
}

}  // namespace

// Does not add the body to the world: layer_ starts at -1, so the first ReadObject finds a change,
// builds the parts and adds it.
Body::Body(RigidBody& owner, btDynamicsWorld& world)
    : owner_(owner), world_(world), body_(1, nullptr, &compound_) {
  body_.setUserPointer(this);
  body_.setFriction(kFriction);
  body_.setSleepingThresholds(kSleepSpeed, kSleepSpeed);
  // Without this flag, addRigidBody would replace the gravity that ReadSettings chose with the
  // world's.
  body_.setFlags(BT_DISABLE_WORLD_GRAVITY);
}

Body::~Body() { world_.removeRigidBody(&body_); }

void Body::ForEachCollider(FunctionRef<void(Proxy&, const btTransform&)> visit) const {
  const SceneObject& object = owner_.Object();
  const btTransform frame = ToBullet(object.Position(), object.Rotation());
  object.WalkComponents(SceneObject::Scope::Descendants, Inactive::Skip, [&](Component& component) {
    auto* collider = dynamic_cast<Collider*>(&component);
    if (!collider || !collider->IsRunning() || collider->IsTrigger() || collider->AttachedBody() != &owner_)
      return true;
    if (const Placed present = collider->GetProxy().Present(); present.shape)
      visit(collider->GetProxy(), frame.inverseTimes(present.pose));
    return true;
  });
}

bool Body::HavePartsChanged() const {
  size_t index = 0;
  bool changed = false;
  ForEachCollider([&](Proxy& proxy, const btTransform& offset) {
    changed = changed || index >= parts_.size() || parts_[index].source != proxy.latest.solid ||
              HasShifted(parts_[index].offset, offset);
    ++index;
  });
  return changed || index != parts_.size();
}

void Body::RebuildParts() {
  while (compound_.getNumChildShapes() > 0) compound_.removeChildShapeByIndex(0);
  // The compound shape holds plain pointers to solids that parts_ owns, so it must be emptied
  // first.
  parts_.clear();
  btVector3 moment(0, 0, 0);
  double volume = 0;
  ForEachCollider([&](Proxy& proxy, const btTransform& offset) {
    // Parts without a solid are kept too, since HavePartsChanged matches parts_ with the colliders
    // one for one, in walking order.
    const Part& part = parts_.emplace_back(proxy.collider, proxy.latest.solid, ConvexShapeOf(proxy), offset);
    const Box box = BoxAround(*part.source, offset).Grown(kRounding);
    const btVector3 size = box.max - box.min;
    // Weighs each box's centre by its volume: growth aside, cubes of side 1 at x = 0 and side 2 at
    // x = 3 balance at 24 / 9, about 2.67.
    moment += (box.min + size / 2) * (size.x() * size.y() * size.z());
    volume += size.x() * size.y() * size.z();
  });

  center_of_mass_ = volume > 0 ? moment / volume : moment;
  for (const Part& part : parts_) {
    const btTransform centered(part.offset.getBasis(), part.offset.getOrigin() - center_of_mass_);
    if (part.solid) compound_.addChildShape(centered, part.solid.get());
  }
  compound_.recalculateLocalAabb();
}

void Body::ReadSettings() {
  const auto sound = [](float value, float least) -> double {
    return std::isfinite(value) && value > least ? value : least;
  };
  // Bullet takes a mass of zero for a static body, so zero, negative and NaN masses become
  // kLeastMass.
  const double mass = sound(owner_.mass, kLeastMass);
  btVector3 inertia(mass, mass, mass);
  if (compound_.getNumChildShapes() > 0) compound_.calculateLocalInertia(mass, inertia);
  body_.setMassProps(mass, inertia);
  body_.updateInertiaTensor();
  body_.setGravity(ToBullet(owner_.use_gravity ? Physics::gravity : kZero));
  // Bullet keeps (1 - damping) of the velocity each second, so this leaves exp(-drag): a drag of 1
  // gives a damping of 0.63 and leaves 37%.
  body_.setDamping(1 - std::exp(-sound(owner_.drag, 0)), 1 - std::exp(-sound(owner_.angular_drag, 0)));

  const auto freedom = [this](int x_bit) {
    const auto along = [&](int axis) { return owner_.constraints & (x_bit << axis) ? 0.0 : 1.0; };
    return btVector3(along(0), along(1), along(2));
  };
  body_.setLinearFactor(freedom(RigidBody::kFreezePositionX));
  body_.setAngularFactor(freedom(RigidBody::kFreezeRotationX));
  // The factors only limit later changes, so motion along a newly frozen axis is removed here.
  body_.setLinearVelocity(body_.getLinearVelocity() * body_.getLinearFactor());
  body_.setAngularVelocity(body_.getAngularVelocity() * body_.getAngularFactor());
}

void Body::ReadObject() {
  const SceneObject& object = owner_.Object();
  const bool renew = layer_ != object.Layer() || HavePartsChanged();
  if (renew) {
    // The world keeps contacts and filters by the old shape and layer.
    world_.removeRigidBody(&body_);
    RebuildParts();
    layer_ = object.Layer();
  }
  if (renew || position_ != object.Position() || rotation_ != object.Rotation()) {
    position_ = object.Position();
    rotation_ = object.Rotation();
    const btTransform frame = ToBullet(position_, rotation_);
    // With the centre of mass at (0, 1, 0), an unturned object at (5, 0, 0) puts the body at (5,
    // 1, 0); WriteObject undoes the shift.
    body_.setCenterOfMassTransform(btTransform(frame.getBasis(), frame(center_of_mass_)));
    body_.activate();
  }
  ReadSettings();
  if (renew) world_.addRigidBody(&body_, MaskOf(layer_), LayersBlocking(layer_));
}

void Body::WriteObject() {
  if (!body_.isActive()) return;
  SceneObject& object = owner_.Object();
  object.SetPosition(FromBullet(body_.getWorldTransform()(-center_of_mass_)));
  object.SetRotation(FromBullet(body_.getWorldTransform().getRotation()));
  // Read back from the object, not from Bullet, because ReadObject compares exactly: any rounding
  // in between would pass for a move and wake the body.
  position_ = object.Position();
  rotation_ = object.Rotation();
}

Handle<Collider> Body::PartAt(int index) const {
  for (const Part& part : parts_) {
    // Counts only parts with a solid, as the compound shape does: if the second of three has none,
    // index 1 finds the third.
    if (part.solid && index-- <= 0) return part.collider;
  }
  return nullptr;
}

}  // namespace qx::physics
