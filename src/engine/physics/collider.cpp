/*
 * Keeps each collider's proxy in the collider tree in step with the component's life, shape, layer
 * and pose. The proxy is made on first demand and owned by the collider. Enabling, reshaping or
 * changing layer queues it for placement before the next query, while a mere move waits for the
 * next sync. Disabling takes it out of the tree but keeps it for later.
 */
#include "engine/physics/collider.h"

#include "engine/graphics/mesh.h"
#include "engine/physics/bullet/collider_tree.h"
#include "engine/physics/bullet/cooked_mesh.h"
#include "engine/physics/bullet/triggers.h"
#include "engine/physics/height_field.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

using physics::ColliderTree;

QX_TYPE(Collider, Component) { type.Field("isTrigger", &Collider::is_trigger_); }
QX_TYPE(BoxCollider, Collider) {
  type.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}
QX_TYPE(SphereCollider, Collider) {
  type.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}
QX_TYPE(CapsuleShaped, Collider) {
  type.Field("center", &CapsuleShaped::center_)
      .Field("radius", &CapsuleShaped::radius_)
      .Field("height", &CapsuleShaped::height_);
}
QX_TYPE(CapsuleCollider, CapsuleShaped) { type.Field("direction", &CapsuleCollider::direction_); }
QX_TYPE(MeshCollider, Collider) {
  type.Field("mesh", &MeshCollider::mesh_).Field("convex", &MeshCollider::convex_);
}
QX_TYPE(TerrainCollider, Collider) { type.Field("heights", &TerrainCollider::heights_); }

Collider::Collider() = default;

// The tree has to let go of the collider and its proxy before their memory goes, or its list of
// moves and its leaves would point at freed objects.
Collider::~Collider() {
  if (moved_slot_ != kNotMoved) ColliderTree::Instance().ForgetMove(*this);
  if (proxy_ && proxy_->IsPlaced()) ColliderTree::Instance().Remove(*proxy_);
}

physics::Proxy& Collider::MakeProxy() const {
  proxy_ = std::make_unique<physics::Proxy>(const_cast<Collider&>(*this));
  return *proxy_;
}

Bounds Collider::WorldBounds() const {
  const physics::Placed present = GetProxy().Present();
  if (!present.shape) return {Object().Position()};
  const physics::Box box = physics::BoxAround(*present.shape, present.pose);
  return Bounds::FromMinMax(physics::FromBullet(box.min), physics::FromBullet(box.max));
}

Handle<RigidBody> Collider::AttachedBody() const {
  return Object().GetComponentInParent<RigidBody>(Inactive::Include);
}

void Collider::Reshape() {
  if (proxy_) proxy_->latest_is_stale = true;
  if (IsRunning()) ColliderTree::Instance().PlaceBeforeNextQuery(GetProxy());
}

void Collider::OnEnable() {
  WatchPose(true);
  ColliderTree::Instance().PlaceBeforeNextQuery(GetProxy());
  physics::WatchForTriggers(*this);
}

void Collider::OnDisable() {
  WatchPose(false);
  ColliderTree::Instance().Remove(GetProxy());
}

// A new parent can bring another rigid body, which replaces the one noted for this mover. If there
// is none now, the old entry stays until UpdateTriggers finds the collider outside that body and
// drops it.
void Collider::OnHierarchyChanged() {
  if (IsRunning()) physics::WatchForTriggers(*this);
}

void Collider::OnLayerChanged() {
  if (!proxy_) return;
  proxy_->layer_bit = MaskOf(Object().Layer());
  // Each layer has its own tree.
  if (proxy_->IsPlaced()) ColliderTree::Instance().PlaceBeforeNextQuery(*proxy_);
}

void Collider::OnPoseChanged() { ColliderTree::Instance().PlaceAtNextSync(*this); }

// The ends are the centres of the round caps, so the radius comes off half the height. With radius
// 0.5, height 2, axis 1 and scale (1, 2, 3), the radius is 0.5 * 3 = 1.5 and the half length 2 -
// 1.5 = 0.5. A negative half length becomes 0, which leaves a sphere.
Capsule CapsuleShaped::Scaled(const Vector3& scale, int axis) const {
  const Vector3 size = glm::abs(scale);
  const float radius = std::abs(radius_) * std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
  Vector3 half;
  half[axis] = std::max(height_ * size[axis] / 2 - radius, 0.0f);
  return {center_ * scale - half, center_ * scale + half, radius};
}

Capsule CapsuleCollider::At(const Vector3& position, const Quaternion& rotation) const {
  const Capsule local = Scaled(Object().LossyScale(), Direction());
  return {position + rotation * local.start, position + rotation * local.end, local.radius};
}

void MeshCollider::SetSharedMesh(const Ref<Mesh>& mesh) {
  // The same mesh may have been edited since.
  mesh_ = mesh;
  Reshape();
}

// The shape returned is dropped: the call is made for the collision data that stays with the mesh.
void MeshCollider::Cook(const Ref<Mesh>& mesh, bool convex) {
  if (mesh) (convex ? physics::MakeHullShape : physics::MakeMeshShape)(mesh, kOne);
}

}  // namespace qx
