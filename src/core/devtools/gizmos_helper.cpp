#include "core/devtools/gizmos_helper.h"

#include <numbers>

#include "core/engine_helper.h"
#include "engine/graphics/debug_draw.h"

namespace qx {
namespace {

constexpr int kTerrainLayers = 1 << 9;

// The terrain is searched from 500 m above the point's own height.
Vector3 OnTerrain(const Vector3& point, float offset) {
  return {point.x, EngineHelper::SampleTerrainRaycastheight(point, kTerrainLayers) + offset, point.z};
}

}  // namespace

void GizmosHelper::CircleRadius(const Vector3& Pos, float Radius, int CircleSegments, float Offset) {
  if (CircleSegments < 1) return;
  Vector3 previous = OnTerrain({Pos.x + Radius, 0, Pos.z}, Offset);
  for (int i = 1; i <= CircleSegments; ++i) {
    const float angle =
        2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(CircleSegments);
    const Vector3 next =
        OnTerrain({Pos.x + Radius * std::cos(angle), 0, Pos.z + Radius * std::sin(angle)}, Offset);
    DebugDraw::Line(previous, next);
    previous = next;
  }
}

void GizmosHelper::Line(const Vector3& Start, const Vector3& End, int CircleSegments, float Offset) {
  if (CircleSegments < 1) return;
  Vector3 previous = OnTerrain(Start, Offset);
  for (int i = 1; i <= CircleSegments; ++i) {
    const Vector3 point = Lerp(Start, End, static_cast<float>(i) / static_cast<float>(CircleSegments));
    const Vector3 next = OnTerrain(point, Offset);
    DebugDraw::Line(previous, next);
    previous = next;
  }
}

}  // namespace qx
