/*
 * Finds where on the screen to draw the marker of a world point. A point in view is projected and
 * returned with its depth. Otherwise the line from the screen's centre to the projected point is
 * crossed with the four sides of the padded rectangle, and the best crossing is chosen.
 */
#include "ui/screen_cross_pos.h"

#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr float kTolerance = 0.001f;

// Of the two endless lines; none if they are parallel.
std::optional<Vector2> GetPoint(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) {
  // Cramer's rule on both lines written as ax + by + c = 0. The determinant d is also zero when a
  // line's two points coincide.
  const float d = (p2.y - p1.y) * (p3.x - p4.x) - (p1.x - p2.x) * (p4.y - p3.y);
  if (d == 0) return std::nullopt;
  const float b = p3.y * p4.x - p3.x * p4.y, c = p1.y * p2.x - p1.x * p2.y;
  return Vector2((p1.x - p2.x) * b - c * (p3.x - p4.x), c * (p4.y - p3.y) - (p2.y - p1.y) * b) / d;
}

// The crossing with the border that lies between the two points, or else the one that comes closest to that.
Vector3 OnLinearAlgebra(Vector2 center, Vector3 point, Vector2 min, Vector2 max) {
  const Vector2 la = min, lb(min.x, max.y), ra(max.x, min.y), rb = max, end(point);
  const std::pair<Vector2, Vector2> edges[] = {{la, lb}, {ra, rb}, {lb, rb}, {la, ra}};
  float least_detour = kInfinity;
  for (const auto& [from, to] : edges) {
    const std::optional<Vector2> crossing = GetPoint(center, end, from, to);
    if (!crossing || glm::clamp(*crossing, min - kTolerance, max + kTolerance) != *crossing) continue;
    // Zero when the crossing lies between the points. On a level line from 960 to 2000, the side
    // at 1920 gives 960 + 80 - 1040 = 0, the side at 0 gives 960 + 2000 - 1040 = 1920.
    const float detour =
        std::abs(Distance(center, *crossing) + Distance(end, *crossing) - Distance(center, end));
    if (detour <= kTolerance) return {*crossing, 0};
    if (detour < least_detour) {
      least_detour = detour;
      point = {*crossing, 0};
    }
  }
  return point;
}

}  // namespace

Vector3 ScreenCrossPos::GetCrossPos(Handle<Camera> camera, const Vector3& point, float height, float width,
                                    int padding) {
  if (!camera) return kZero;
  const Vector2 screen(Screen::Width(), Screen::Height());
  const Vector2 size(width > 0 ? width : screen.x, height > 0 ? height : screen.y);
  const Vector2 min(static_cast<float>(padding)), max = size - min;

  // Scales real pixels to the requested size, so that the border test and the result share one
  // unit.
  Vector3 seen = camera->WorldToScreenPoint(point) * Vector3(size / screen, 1);
  if (seen.z > 0 && seen.x > min.x && seen.x < max.x && seen.y > min.y && seen.y < max.y) return seen;
  if (Angle(camera->Object().Forward(), point - camera->Object().Position()) > 90) seen *= Vector3(-1, -1, 1);
  return OnLinearAlgebra(size / 2.0f, seen, min, max);
}

}  // namespace qx
