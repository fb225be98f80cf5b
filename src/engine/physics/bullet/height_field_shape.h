#pragma once

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include "engine/base/numbers.h"
#include "engine/physics/bullet/shape.h"
#include "engine/physics/height_field.h"

class btTriangleRaycastCallback;

namespace qx::physics {

// What FloorToInt gives, in a few instructions for the values well inside the range of int, where a processor
// without an instruction for the floor would take many: truncation gives the floor, less one for a negative
// value with a fraction. Any other value takes the general way.
inline int FloorOf(double value) {
  constexpr double kFar = 1 << 30;
  if (!(value > -kFar && value < kFar)) return FloorToInt(value);
  const int towards_zero = static_cast<int>(value);
  return towards_zero - (value < towards_zero);
}

// The library's own height field has no holes.
class HeightFieldShape final : public btConcaveShape {
 public:
  HeightFieldShape(const Ref<HeightField>& field, const Vector3& scale);

  // Offers the triangles along the callback's ray, cell by cell from its start, until one has been hit.
  void CastRay(btTriangleRaycastCallback& ray) const;

  void processAllTriangles(btTriangleCallback* callback, const btVector3& min,
                           const btVector3& max) const override;
  // The cells whose triangles processAllTriangles offers for a box, in the order in which it offers them,
  // holes and all: `visit(x, z, corner)`, with the heights from the cell's first corner on.
  template <class Visit>
  void ForEachCellIn(const btVector3& min, const btVector3& max, const Visit& visit) const {
    ForEachCellIn(SpanOf(min, max), visit);
  }
  // The rows and columns of cells that ForEachCellIn walks for a box, of which it takes those that reach
  // from `low` to `high` (in units of height). Empty where a last is less than its first.
  struct Span {
    int first_x, first_z, last_x, last_z;
    double low, high;
  };
  Span SpanOf(const btVector3& min, const btVector3& max) const;
  template <class Visit>
  void ForEachCellIn(const Span& span, const Visit& visit) const;
  bool IsHole(int x, int z) const { return holes_ && holes_[static_cast<ptrdiff_t>(z) * cells_.x + x]; }
  // The corners of the cell's two triangles, in the order in which they are offered.
  void TrianglesOf(int x, int z, const float* corner, btVector3 (&left)[3], btVector3 (&right)[3]) const;
  // Those of one of them alone: the right one, or the left one.
  void TriangleOf(int x, int z, const float* corner, bool right, btVector3 (&corners)[3]) const;
  // Metres for one cell along x and z, and for one unit of height.
  const btVector3& Unit() const { return unit_; }
  // Cells for one metre along x and z: 1 / Unit().
  const std::array<double, 2>& CellsPerMetre() const { return cells_per_metre_; }
  // How much z - x, a place's offset in cells along x and z, changes for each metre that it lies off a cell's
  // diagonal, which runs along (x, z) = (1, 1) in cells. Infinite for cells of no size or of no finite size.
  double DiagonalPerMetre() const { return diagonal_per_metre_; }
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
  void Offer(btTriangleCallback& callback, int x, int z, const float* corner) const;
  // Offers the cell's right triangle, or its left one, alone unless it is a hole.
  void OfferOne(btTriangleCallback& callback, int x, int z, const float* corner, bool right) const;
  // `place` divided by the unit of each axis.
  btVector3 InUnits(const btVector3& place) const;

  std::shared_ptr<const HeightField> field_;
  btVector3 scale_;
  btVector3 unit_;  // Metres for one cell along x and z, and for one unit of height.
  btVector3 per_unit_;
  btVector3 near_border_;  // The rounding, in cells.
  std::array<double, 2> cells_per_metre_;
  double diagonal_per_metre_;
  bool units_are_powers_of_two_ = true;
  // The field's, which never change, read here without going through it.
  const float* heights_;
  const uint8_t* holes_;  // Null where it has none.
  int row_;               // Samples along x.
  Vector2Int cells_;
  Box bounds_;
};

inline btVector3 HeightFieldShape::InUnits(const btVector3& place) const {
  return units_are_powers_of_two_ ? place * per_unit_ : place / unit_;
}

inline const float* HeightFieldShape::Reached(int x, int z, double low, double high) const {
  return Reached(x, z, static_cast<ptrdiff_t>(z) * row_ + x, low, high);
}

inline const float* HeightFieldShape::Reached(int x, int z, ptrdiff_t corner, double low, double high) const {
  // Negative numbers are taken as large ones, beyond the grid.
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(cells_.x) ||
      static_cast<unsigned>(z) >= static_cast<unsigned>(cells_.y))
    return nullptr;
  const float* near_row = heights_ + corner;
  const float* far_row = near_row + row_;
  const float h00 = near_row[0], h10 = near_row[1], h01 = far_row[0], h11 = far_row[1];
  // Which of equal heights is taken cannot change how they compare.
  const auto higher = [](float a, float b) { return a < b ? b : a; };
  const auto lower = [](float a, float b) { return b < a ? b : a; };
  // Most cells that a ray passes lie wholly below it, which the highest corner shows alone.
  if (higher(higher(h00, h10), higher(h01, h11)) < low) return nullptr;
  return lower(lower(h00, h10), lower(h01, h11)) > high ? nullptr : near_row;
}

inline void HeightFieldShape::TrianglesOf(int x, int z, const float* corner, btVector3 (&left)[3],
                                          btVector3 (&right)[3]) const {
  // The products of btVector3(x, height, z) * unit_, each written where it is kept: corners made whole on the
  // stack and copied would be read back before their parts had been stored, and wait for them.
  const double near_x = x * unit_.x(), far_x = (x + 1) * unit_.x();
  const double near_z = z * unit_.z(), far_z = (z + 1) * unit_.z();
  const double h00 = corner[0], h10 = corner[1], h01 = corner[row_], h11 = corner[row_ + 1];
  const double y00 = h00 * unit_.y(), y10 = h10 * unit_.y(), y01 = h01 * unit_.y(), y11 = h11 * unit_.y();
  left[0].setValue(near_x, y00, near_z), left[1].setValue(near_x, y01, far_z),
      left[2].setValue(far_x, y11, far_z);
  right[0].setValue(near_x, y00, near_z), right[1].setValue(far_x, y11, far_z),
      right[2].setValue(far_x, y10, near_z);
}

inline void HeightFieldShape::TriangleOf(int x, int z, const float* corner, bool right,
                                         btVector3 (&corners)[3]) const {
  // The same products as TrianglesOf, stored in pairs, as the corners are read next.
  const double near_x = x * unit_.x(), far_x = (x + 1) * unit_.x();
  const double near_z = z * unit_.z(), far_z = (z + 1) * unit_.z();
  const double y00 = corner[0] * unit_.y(), y11 = corner[row_ + 1] * unit_.y();
  corners[0] = InPairs(near_x, y00, near_z);
  if (right) {
    corners[1] = InPairs(far_x, y11, far_z), corners[2] = InPairs(far_x, corner[1] * unit_.y(), near_z);
  } else {
    corners[1] = InPairs(near_x, corner[row_] * unit_.y(), far_z), corners[2] = InPairs(far_x, y11, far_z);
  }
}

[[gnu::always_inline]] inline HeightFieldShape::Span HeightFieldShape::SpanOf(const btVector3& min,
                                                                              const btVector3& max) const {
  const btVector3 low = InUnits(min), high = InUnits(max);
  return {std::max(FloorOf(low.x()), 0),
          std::max(FloorOf(low.z()), 0),
          std::min(FloorOf(high.x()), cells_.x - 1),
          std::min(FloorOf(high.z()), cells_.y - 1),
          low.y(),
          high.y()};
}

template <class Visit>
void HeightFieldShape::ForEachCellIn(const Span& span, const Visit& visit) const {
  for (int z = span.first_z; z <= span.last_z; ++z) {
    for (int x = span.first_x; x <= span.last_x; ++x) {
      if (const float* corner = Reached(x, z, span.low, span.high)) visit(x, z, corner);
    }
  }
}

}  // namespace qx::physics
