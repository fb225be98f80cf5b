#include "engine/physics/bullet/height_field_shape.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/base/numbers.h"

namespace qx::physics {

HeightFieldShape::HeightFieldShape(const Ref<HeightField>& field, const Vector3& scale)
    : field_(field.Untyped(), field.Get()),
      scale_(ToBullet(scale)),
      unit_(scale_ * btVector3(field->CellSize().x, 1, field->CellSize().y)),
      bounds_(
          Box{ToBullet(field->LocalBounds().Min()) * scale_, ToBullet(field->LocalBounds().Max()) * scale_}
              .Grown(10 * kRounding)) {
  // The library takes its "custom" concave type for a distance field. This one it treats as plain triangles.
  m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
}

void HeightFieldShape::CastRay(btTriangleRaycastCallback& ray) const {
  const btVector3 path = ray.m_to - ray.m_from;
  const auto [enter, leave] = bounds_.Clip(ray.m_from, path, ray.m_hitFraction);
  const double cells = std::max(std::abs(path.x()) / unit_.x(), std::abs(path.z()) / unit_.z());
  const double stride = 1 / std::max(cells, 1.0);
  for (double from = enter; from <= leave && from <= ray.m_hitFraction; from += stride) {
    const btVector3 start = ray.m_from + path * from;
    const Box stretch = Box{start, start}.Swept(path * std::min(stride, leave - from)).Grown(kRounding);
    processAllTriangles(&ray, stretch.min, stretch.max);
  }
}

void HeightFieldShape::processAllTriangles(btTriangleCallback* callback, const btVector3& min,
                                           const btVector3& max) const {
  const HeightField& field = *field_;
  const btVector3 low = min / unit_, high = max / unit_;
  const int first_x = std::max(FloorToInt(low.x()), 0), first_z = std::max(FloorToInt(low.z()), 0);
  const int last_x = std::min(FloorToInt(high.x()), field.Cells().x - 1);
  const int last_z = std::min(FloorToInt(high.z()), field.Cells().y - 1);
  for (int z = first_z; z <= last_z; ++z) {
    for (int x = first_x; x <= last_x; ++x) {
      const double h00 = field.Height(x, z), h10 = field.Height(x + 1, z);
      const double h01 = field.Height(x, z + 1), h11 = field.Height(x + 1, z + 1);
      if (std::max({h00, h10, h01, h11}) < low.y() || std::min({h00, h10, h01, h11}) > high.y()) continue;
      if (field.IsHole(x, z)) continue;

      const btVector3 near = btVector3(x, h00, z) * unit_, far = btVector3(x + 1, h11, z + 1) * unit_;
      btVector3 left[] = {near, btVector3(x, h01, z + 1) * unit_, far};
      btVector3 right[] = {near, far, btVector3(x + 1, h10, z) * unit_};
      callback->processTriangle(left, 0, -1);
      callback->processTriangle(right, 0, -1);
    }
  }
}

void HeightFieldShape::getAabb(const btTransform& pose, btVector3& min, btVector3& max) const {
  btTransformAabb(bounds_.min, bounds_.max, 0, pose, min, max);
}

}  // namespace qx::physics
