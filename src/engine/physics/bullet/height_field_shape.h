#pragma once

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include "engine/physics/bullet/shape.h"
#include "engine/physics/height_field.h"

class btTriangleRaycastCallback;

namespace qx::physics {

// The library's own height field has no holes.
class HeightFieldShape final : public btConcaveShape {
 public:
  HeightFieldShape(const Ref<HeightField>& field, const Vector3& scale);

  // Offers the triangles along the callback's ray, cell by cell from its start, until one has been hit.
  void CastRay(btTriangleRaycastCallback& ray) const;

  void processAllTriangles(btTriangleCallback* callback, const btVector3& min,
                           const btVector3& max) const override;
  void getAabb(const btTransform& pose, btVector3& min, btVector3& max) const override;
  const btVector3& getLocalScaling() const override { return scale_; }
  void setLocalScaling(const btVector3&) override {}
  void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
  const char* getName() const override { return "HeightField"; }

 private:
  // The height of the cell's first corner, if it is in the grid and does not lie wholly above `high` or below
  // `low` (in units of height).
  const float* Reached(int x, int z, double low, double high) const;
  // The same with the index of its first corner among the heights.
  const float* Reached(int x, int z, ptrdiff_t corner, double low, double high) const;
  // Offers the cell's two triangles unless it is a hole.
  void Offer(btTriangleCallback* callback, int x, int z, const float* corner) const;
  // `place` divided by the unit of each axis.
  btVector3 InUnits(const btVector3& place) const;

  std::shared_ptr<const HeightField> field_;
  btVector3 scale_;
  btVector3 unit_;  // Metres for one cell along x and z, and for one unit of height.
  btVector3 per_unit_;
  btVector3 near_border_;  // The rounding, in cells.
  bool units_are_powers_of_two_ = true;
  // The field's, which never change, read here without going through it.
  const float* heights_;
  const uint8_t* holes_;  // Null where it has none.
  int row_;               // Samples along x.
  Vector2Int cells_;
  Box bounds_;
};

}  // namespace qx::physics
