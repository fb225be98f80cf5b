#include "engine/physics/bullet/height_field_shape.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/base/numbers.h"

namespace qx::physics {

HeightFieldShape::HeightFieldShape(const Ref<HeightField>& field, const Vector3& scale)
    : field_(field.Untyped(), field.Get()),
      scale_(ToBullet(scale)),
      unit_(scale_ * btVector3(field->CellSize().x, 1, field->CellSize().y)),
      per_unit_(btVector3(1, 1, 1) / unit_),
      near_border_(btVector3(kRounding, kRounding, kRounding) / unit_),
      cells_per_metre_{1 / unit_.x(), 1 / unit_.z()},
      diagonal_per_metre_(unit_.x() > 0 && unit_.z() > 0 && std::isfinite(unit_.x() * unit_.z())
                              ? std::sqrt(unit_.x() * unit_.x() + unit_.z() * unit_.z()) /
                                    (unit_.x() * unit_.z())
                              : kInfinity),
      heights_(field->Heights().data()),
      holes_(field->Holes().empty() ? nullptr : field->Holes().data()),
      row_(field->Cells().x + 1),
      cells_(field->Cells()),
      bounds_(
          Box{ToBullet(field->LocalBounds().Min()) * scale_, ToBullet(field->LocalBounds().Max()) * scale_}
              .Grown(10 * kRounding)) {
  // The library takes its "custom" concave type for a distance field. This one it treats as plain triangles.
  m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
  // Dividing by a power of two and multiplying by its inverse give the same number, rounding and all, since
  // both are the same product rounded once.
  for (int axis = 0; axis < 3; ++axis) {
    int exponent = 0;
    units_are_powers_of_two_ = units_are_powers_of_two_ && std::frexp(unit_[axis], &exponent) == 0.5 &&
                               exponent > -1000 && exponent < 1000;
  }
}

void HeightFieldShape::Offer(btTriangleCallback& callback, int x, int z, const float* corner) const {
  if (IsHole(x, z)) return;
  btVector3 left[3], right[3];
  TrianglesOf(x, z, corner, left, right);
  callback.processTriangle(left, 0, -1);
  callback.processTriangle(right, 0, -1);
}

void HeightFieldShape::OfferOne(btTriangleCallback& callback, int x, int z, const float* corner,
                                bool right) const {
  if (IsHole(x, z)) return;
  // The corners that TrianglesOf gives the one triangle, made alone.
  const double near_x = x * unit_.x(), far_x = (x + 1) * unit_.x();
  const double near_z = z * unit_.z(), far_z = (z + 1) * unit_.z();
  const double y00 = corner[0] * unit_.y(), y11 = corner[row_ + 1] * unit_.y();
  btVector3 triangle[3];
  triangle[0].setValue(near_x, y00, near_z);
  if (right) {
    triangle[1].setValue(far_x, y11, far_z), triangle[2].setValue(far_x, corner[1] * unit_.y(), near_z);
  } else {
    triangle[1].setValue(near_x, corner[row_] * unit_.y(), far_z), triangle[2].setValue(far_x, y11, far_z);
  }
  callback.processTriangle(triangle, 0, -1);
}

void HeightFieldShape::CastRay(btTriangleRaycastCallback& ray) const {
  const btVector3 path = ray.m_to - ray.m_from;
  const auto [enter, leave] = bounds_.Clip(ray.m_from, path, ray.m_hitFraction);
  if (enter > leave) return;

  // The cells that the ray crosses, in order, each until the ray leaves it along x or along z. A hit in one
  // lies inside it, so none further on can be nearer.
  const btVector3 start = (ray.m_from + path * enter) * per_unit_, across = path * per_unit_;
  int x = FloorOf(start.x()), z = FloorOf(start.z());
  // An axis along which the ray does not move has no crossings.
  const bool flat_x = across.x() == 0, flat_z = across.z() == 0;
  const auto crossings = [&](int axis, bool flat, int cell, double& next, double& each) {
    next = each = kInfinity;
    if (flat) return 1;
    each = std::abs(1 / across[axis]);
    next = enter + (across[axis] > 0 ? cell + 1 - start[axis] : start[axis] - cell) * each;
    return across[axis] > 0 ? 1 : -1;
  };
  double next_x, each_x, next_z, each_z;
  const int step_x = crossings(0, flat_x, x, next_x, each_x),
            step_z = crossings(2, flat_z, z, next_z, each_z);
  // The index of the cell's first corner among the heights, which follows each step.
  ptrdiff_t corner = static_cast<ptrdiff_t>(z) * row_ + x;
  const ptrdiff_t corner_step_z = static_cast<ptrdiff_t>(step_z) * row_;
  // FloorOf(value) - cell, which is 0 for a value in the cell, as most are: both ends of a cell's span are
  // whole numbers that a double holds exactly, so a value within it has the cell's floor.
  const auto cells_beyond = [](double value, int cell) {
    return value >= cell && value < cell + 1.0 ? 0 : FloorOf(value) - cell;
  };
  // A ray that runs along the border between cells, as one straight down onto a vertex does, may hit the
  // triangles on either side.
  int below_x = 0, above_x = 0, below_z = 0, above_z = 0;
  if (flat_x) {
    below_x = cells_beyond(start.x() - near_border_.x(), x),
    above_x = cells_beyond(start.x() + near_border_.x(), x);
  }
  if (flat_z) {
    below_z = cells_beyond(start.z() - near_border_.z(), z),
    above_z = cells_beyond(start.z() + near_border_.z(), z);
  }
  // A straight line crosses no more cells than this. From very far away a cell can be less than the rounding
  // of the ray's fraction, which would otherwise stop the walk from getting anywhere.
  int cells_left = cells_.x + cells_.y + 4;
  const bool one_cell = (below_x | above_x | below_z | above_z) == 0;
  // A ray along the height axis meets its cell at one place, on one side of the diagonal from the first
  // corner to the opposite one. The library's test lets a place beyond a triangle's edge hit it only where
  // it is within a ten-thousandth of a cell of that edge (its tolerance, measured across the cell's floor):
  // farther than a sixty-fourth of a cell from the diagonal, the triangle on the other side would report
  // nothing, so leaving it out changes no hit, its bits or which triangle it names. The left triangle holds
  // the places nearer the cell's far side along z, the right one those nearer its far side along x.
  constexpr double kOffDiagonal = 1.0 / 64;
  bool only_left = false, only_right = false;
  if (one_cell && flat_x && flat_z) {
    const double beyond_diagonal = start.z() - z - (start.x() - x);
    only_left = beyond_diagonal > kOffDiagonal;
    only_right = beyond_diagonal < -kOffDiagonal;
  }
  // Where the ray leaves one cell it enters the next, at the same height.
  const double y_start = ray.m_from.y(), y_along = path.y(), per_height = per_unit_.y();
  double y_from = y_start + y_along * enter;
  // The walk goes on while it is before both the end and the nearest hit so far, which is never NaN: before
  // the lesser of them, then, which only an offer can change.
  const auto lesser = [](double a, double b) { return b < a ? b : a; };
  double until = lesser(leave, ray.m_hitFraction);
  // The cells of one step that reach the ray's heights over it, from y_from to the height at `to`.
  // `slanted`, for a ray that moves along both x and z, says at compile time that it meets one cell a step
  // and both its triangles.
  const auto offer_step = [&]<bool slanted>(double to) __attribute__((always_inline)) {
    const double y_to = y_start + y_along * to;
    const double low = (lesser(y_from, y_to) - kRounding) * per_height;
    const double high = ((y_from < y_to ? y_to : y_from) + kRounding) * per_height;
    y_from = y_to;
    if (slanted || one_cell) {
      if (const float* heights = Reached(x, z, corner, low, high)) {
        if (!slanted && (only_left | only_right)) {
          OfferOne(ray, x, z, heights, only_right);
        } else {
          Offer(ray, x, z, heights);
        }
        until = lesser(leave, ray.m_hitFraction);
      }
    } else {
      for (int side_z = below_z; side_z <= above_z; ++side_z) {
        for (int side_x = below_x; side_x <= above_x; ++side_x)
          if (const float* heights = Reached(x + side_x, z + side_z, low, high))
            Offer(ray, x + side_x, z + side_z, heights);
      }
      until = lesser(leave, ray.m_hitFraction);
    }
  };
  // A ray along the height axis stays in its cell, so its walk is the one step from where it enters the box
  // to where it leaves it or ends.
  if (flat_x && flat_z) {
    if (enter <= until) offer_step.operator()<false>(leave);
    return;
  }
  // Otherwise it moves along x or z or both, and only one that moves along one axis alone can run along a
  // border between cells.
  const auto walk = [&]<bool slanted>() __attribute__((always_inline)) {
    for (double from = enter; from <= until && cells_left-- > 0;) {
      // The lesser of the three, the first of equals, as std::min takes it.
      offer_step.template operator()<slanted>(lesser(lesser(next_x, next_z), leave));
      if (next_x < next_z) {
        x += step_x, corner += step_x, from = next_x, next_x += each_x;
      } else {
        z += step_z, corner += corner_step_z, from = next_z, next_z += each_z;
      }
    }
  };
  if (flat_x || flat_z) {
    walk.operator()<false>();
  } else {
    walk.operator()<true>();
  }
}

void HeightFieldShape::processAllTriangles(btTriangleCallback* callback, const btVector3& min,
                                           const btVector3& max) const {
  ForEachCellIn(min, max, [&](int x, int z, const float* corner) { Offer(*callback, x, z, corner); });
}

void HeightFieldShape::getAabb(const btTransform& pose, btVector3& min, btVector3& max) const {
  btTransformAabb(bounds_.min, bounds_.max, 0, pose, min, max);
}

}  // namespace qx::physics
