#pragma once

#include <optional>

#include "engine/math/matrix.h"

namespace qx {

struct Ray {
  Ray() = default;
  Ray(const Vector3& from, const Vector3& towards) : origin(from), direction(Normalized(towards)) {}

  Vector3 PointAt(float distance) const { return origin + direction * distance; }

  Vector3 origin;
  Vector3 direction = kForward;
};

// The points p with Dot(normal, p) + distance == 0.
struct Plane {
  static Plane Through(const Vector3& point, const Vector3& normal);
  // Faces the side from which the corners run clockwise.
  static Plane Through(const Vector3& a, const Vector3& b, const Vector3& c);

  // Positive on the side that the normal points to.
  float DistanceTo(const Vector3& point) const { return Dot(normal, point) + distance; }
  Vector3 ClosestPoint(const Vector3& point) const { return point - normal * DistanceTo(point); }
  // How far along the ray the plane lies; none if that is behind it or nowhere.
  std::optional<float> Raycast(const Ray& ray) const;

  Vector3 normal = kUp;
  float distance = 0;
};

// An axis-aligned box. Its faces belong to it.
struct Bounds {
  static Bounds FromSize(const Vector3& center, const Vector3& size) { return {center, size * 0.5f}; }
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }

  bool Contains(const Vector3& point) const;
  bool Intersects(const Bounds& other) const;
  // How far along the ray it enters the box; 0 if it starts inside.
  std::optional<float> Raycast(const Ray& ray) const;
  Vector3 ClosestPoint(const Vector3& point) const { return glm::clamp(point, Min(), Max()); }

  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  // The smallest axis-aligned box around this one after `matrix`.
  Bounds Transformed(const Matrix4& matrix) const;

  bool operator==(const Bounds&) const = default;

  Vector3 center;
  Vector3 extents;  // Half the size.
};

// From its lower left corner. The upper and right edges do not belong to it.
struct Rect {
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return Min() + Size() * 0.5f; }

  bool Contains(const Vector2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  bool Overlaps(const Rect& other) const {
    return other.Max().x > x && other.x < Max().x && other.Max().y > y && other.y < Max().y;
  }
  bool operator==(const Rect&) const = default;

  float x = 0, y = 0, width = 0, height = 0;
};

}  // namespace qx
