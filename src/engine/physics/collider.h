#pragma once

#include "engine/assets/asset.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace qx {

class HeightField;
class Mesh;
class RigidBody;

namespace physics {
class ColliderTree;
struct Proxy;
struct Shape;

// The last nodes of the collider trees that one caller's last neighbourhood passed through on its way down,
// which its next one, near the last, mostly passes through again. Fetched all at once as that one begins,
// they arrive side by side instead of one after another as the way down finds each. Those passed first are
// the ones near the roots, which every search reads and the cache keeps. Nothing else is read of it.
struct Trail {
  static constexpr int kMost = 15;    // So that a trail takes a cache line.
  int32_t passed = 0;                 // Nodes, of which the last kMost are kept in turn.
  std::array<uint32_t, kMost> nodes;  // Each the tree's layer above its node's index.
};
static_assert(sizeof(Trail) == 64);
}  // namespace physics

// All points within `radius` of a line segment.
struct Capsule {
  Vector3 start, end;
  float radius = 0;
};

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Terrain, Controller };

// A shape that queries find and bodies bump into while it is running. It follows its object's pose and scale.
// When it is enabled or reshaped, the next query takes it at its present pose; a mere move reaches queries at
// the next Physics::SyncTransforms or fixed step.
class Collider : public Component {
 public:
  ~Collider() override;

  virtual ColliderKind Kind() const = 0;
  // A trigger stops nothing, and reports what enters and leaves it.
  bool IsTrigger() const { return is_trigger_; }
  void SetTrigger(bool trigger) { Change(is_trigger_, trigger); }
  // Around it at its object's present pose, whether or not it is running.
  Bounds WorldBounds() const;
  // The nearest one on its object or above.
  Handle<RigidBody> AttachedBody() const;

  // Takes the shape anew, such as after its mesh was edited.
  void Reshape();

  void OnEnable() override;
  void OnDisable() override;
  void OnFieldsChanged() override { Reshape(); }
  void OnHierarchyChanged() override;
  void OnLayerChanged() override;
  void OnPoseChanged() override;

  // For the physics engine's own use.
  physics::Proxy& GetProxy() const { return proxy_ ? *proxy_ : MakeProxy(); }
  // Null until GetProxy() has made it.
  const physics::Proxy* ExistingProxy() const { return proxy_.get(); }
  virtual physics::Shape MakeShape(const Vector3& scale) const = 0;

 protected:
  Collider();

  template <class T>
  void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Reshape();
  }

 private:
  friend Declaration<Collider>;
  friend physics::ColliderTree;

  physics::Proxy& MakeProxy() const;

  bool is_trigger_ = false;
  // Its place among the colliders that moved since the last sync, or kNotMoved. It is kept here, beside what
  // the note of a move reads anyway, so that noting one reads nothing of the proxy.
  static constexpr int32_t kNotMoved = -1;
  int32_t moved_slot_ = kNotMoved;
  mutable std::unique_ptr<physics::Proxy> proxy_;
};

class BoxCollider : public Collider {
 public:
  ColliderKind Kind() const override { return ColliderKind::Box; }
  const Vector3& Center() const { return center_; }
  void SetCenter(const Vector3& center) { Change(center_, center); }
  const Vector3& Size() const { return size_; }
  void SetSize(const Vector3& size) { Change(size_, size); }

  physics::Shape MakeShape(const Vector3& scale) const override;

 private:
  friend Declaration<BoxCollider>;

  Vector3 center_, size_ = kOne;
};

// It stays round: the largest of the three scales counts.
class SphereCollider : public Collider {
 public:
  ColliderKind Kind() const override { return ColliderKind::Sphere; }
  const Vector3& Center() const { return center_; }
  void SetCenter(const Vector3& center) { Change(center_, center); }
  float Radius() const { return radius_; }
  void SetRadius(float radius) { Change(radius_, radius); }

  physics::Shape MakeShape(const Vector3& scale) const override;

 private:
  friend Declaration<SphereCollider>;

  Vector3 center_;
  float radius_ = 0.5f;
};

// What a capsule collider and a character controller have in common.
class CapsuleShaped : public Collider {
 public:
  const Vector3& Center() const { return center_; }
  void SetCenter(const Vector3& center) { Change(center_, center); }
  float Radius() const { return radius_; }
  void SetRadius(float radius) { Change(radius_, radius); }
  // From tip to tip. Less than two radii makes a sphere.
  float Height() const { return height_; }
  void SetHeight(float height) { Change(height_, height); }

 protected:
  // In the object's frame, with its scale applied.
  Capsule Scaled(const Vector3& scale, int axis) const;

 private:
  friend Declaration<CapsuleShaped>;

  Vector3 center_;
  float radius_ = 0.5f, height_ = 2;
};

class CapsuleCollider : public CapsuleShaped {
 public:
  ColliderKind Kind() const override { return ColliderKind::Capsule; }
  // The axis that it lies along: 0 x, 1 y, 2 z.
  int Direction() const { return Clamp(direction_, 0, 2); }
  void SetDirection(int axis) { Change(direction_, axis); }
  // The space that it would take if its object had this pose.
  Capsule At(const Vector3& position, const Quaternion& rotation = kIdentity) const;

  physics::Shape MakeShape(const Vector3& scale) const override;

 private:
  friend Declaration<CapsuleCollider>;

  int direction_ = 1;
};

// A mesh's triangles, which are solid from the front only, or their convex hull.
class MeshCollider : public Collider {
 public:
  ColliderKind Kind() const override { return ColliderKind::Mesh; }
  const Ref<Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(const Ref<Mesh>& mesh);
  bool IsConvex() const { return convex_; }
  void SetConvex(bool convex) { Change(convex_, convex); }

  // Builds the mesh's collision data ahead of its first use, on any thread. All colliders of a mesh share it,
  // and it lasts as long as the mesh.
  static void Cook(const Ref<Mesh>& mesh, bool convex = false);

  physics::Shape MakeShape(const Vector3& scale) const override;

 private:
  friend Declaration<MeshCollider>;

  Ref<Mesh> mesh_;
  bool convex_ = false;
};

// A height field whose first sample lies over the object's origin.
class TerrainCollider : public Collider {
 public:
  ColliderKind Kind() const override { return ColliderKind::Terrain; }
  const Ref<HeightField>& Heights() const { return heights_; }
  void SetHeights(const Ref<HeightField>& heights) { Change(heights_, heights); }

  physics::Shape MakeShape(const Vector3& scale) const override;

 private:
  friend Declaration<TerrainCollider>;

  Ref<HeightField> heights_;
};

}  // namespace qx
