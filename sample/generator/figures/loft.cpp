/*
 * Wraps a closed skin around a series of rings: a band of four-cornered faces between neighbours
 * and a cap at each end. Corners are kept as ring and side until add_face turns them into points
 * and bone weights.
 */
#include "sample/generator/figures/loft.h"

namespace qx::sample {

void Loft(Shapes& shapes, const Vector3& axis, int sides, float girth, std::initializer_list<Ring> rings) {
  struct Corner {
    const Ring* ring;
    int side;
  };
  const Vector3 across = Cross(kRight, axis);
  const auto add_face = [&](const Color& color, const std::vector<Corner>& corners) {
    std::vector<Vector3> points;
    for (const auto& [ring, side] : corners) {
      // The modulo brings the last side back to the first. The half step turns flats towards the
      // axes, so four sides at radius 0.05 give an upright box 0.1 wide.
      const float angle = 2 * kPi * (static_cast<float>(side % sides) + 0.5f) / static_cast<float>(sides);
      // The flats, not the corners, lie at the radii, so that every level of detail is equally stout.
      const Vector2 radii = ring->radii * girth / std::cos(kPi / static_cast<float>(sides));
      points.push_back(ring->center + kRight * radii.x * std::sin(angle) +
                       across * radii.y * std::cos(angle));
    }
    shapes.Paint(color).Bind(0).Face(points);
    for (auto vertex = shapes.data.bone_weights.end() - std::ssize(corners);
         const auto& [ring, side] : corners) {
      const auto bone = static_cast<uint16_t>(ring->bone);
      *vertex++ = ring->shared_with < 0
                      ? BoneWeights{{bone}}
                      : BoneWeights{{bone, static_cast<uint16_t>(ring->shared_with)}, {0.5f, 0.5f, 0, 0}};
    }
  };

  const Ring *first = rings.begin(), *last = rings.end() - 1;
  std::vector<Corner> start, end;
  for (int side = 0; side < sides; ++side) {
    for (const Ring* ring = first; ring != last; ++ring)
      add_face(ring->color, {{ring, side}, {ring, side + 1}, {ring + 1, side + 1}, {ring + 1, side}});
    // The first cap runs the other way round, so that it faces outwards like the last one.
    start.push_back({first, sides - side});
    end.push_back({last, side});
  }
  add_face(first->color, start);
  add_face(last->color, end);
}

}  // namespace qx::sample
