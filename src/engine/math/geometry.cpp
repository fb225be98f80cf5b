/*
 * Answers hit, overlap and containment questions for planes and boxes, and grows or transforms
 * boxes. Boxes are stored as centre and half size, so most methods work on Min and Max and rebuild
 * the box from those.
 */
#include "engine/math/geometry.h"

namespace qx {

Plane Plane::Through(const Vector3& point, const Vector3& normal) {
  const Vector3 unit = Normalized(normal);
  // A point at height 3 with normal (0, 2, 0) gives the unit normal (0, 1, 0) and distance -3.
  return {unit, -Dot(unit, point)};
}

Plane Plane::Through(const Vector3& a, const Vector3& b, const Vector3& c) {
  return Through(a, Cross(b - a, c - a));
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
  const float approach = Dot(ray.direction, normal);
  // A parallel ray has no single hit, even when it lies in the plane.
  if (approach == 0) return std::nullopt;
  const float along = -DistanceTo(ray.origin) / approach;
  return along >= 0 ? std::optional(along) : std::nullopt;
}

bool Bounds::Contains(const Vector3& point) const {
  return glm::all(glm::greaterThanEqual(point, Min())) && glm::all(glm::lessThanEqual(point, Max()));
}

bool Bounds::Intersects(const Bounds& other) const {
  return glm::all(glm::lessThanEqual(Min(), other.Max())) &&
         glm::all(glm::greaterThanEqual(Max(), other.Min()));
}

std::optional<float> Bounds::Raycast(const Ray& ray) const {
  // Narrows the stretch of the ray that is inside the box on every axis so far. Starting at 0
  // drops what lies behind the origin.
  float enter = 0, leave = kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float low = Min()[axis] - ray.origin[axis], high = Max()[axis] - ray.origin[axis];
    const float speed = ray.direction[axis];
    // A ray that does not move along this axis is either always or never between the two faces,
    // and dividing by 0 is avoided.
    if (speed == 0) {
      if (low > 0 || high < 0) return std::nullopt;
      continue;
    }
    // The inner min and max order the two faces for either direction of travel.
    enter = std::max(enter, std::min(low / speed, high / speed));
    leave = std::min(leave, std::max(low / speed, high / speed));
  }
  return enter <= leave ? std::optional(enter) : std::nullopt;
}

void Bounds::Encapsulate(const Vector3& point) {
  *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
  Bounds result{MultiplyPoint(matrix, center), kZero};
  // Adds up how far each transformed half-axis reaches. A unit cube's extents of 0.5, turned by 45
  // degrees, grow to about 0.71 on two axes.
  for (int axis = 0; axis < 3; ++axis) result.extents += glm::abs(Vector3(matrix[axis])) * extents[axis];
  return result;
}

}  // namespace qx
